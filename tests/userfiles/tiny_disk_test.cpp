// A real full disk: a tmpfs of 16 KB mounted in a private mount namespace of a child process, so
// nothing of it is seen outside the test. Skipped where the system does not allow the mount.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/terminal/memory_terminal.h"
#include "tests/support/temp_directory.h"
#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace testing_support {
namespace {

constexpr int Skipped = 77;

bool mountTinyDisk(const std::string& path) {
  if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=16k") != 0) return false;
  return ::chdir(path.c_str()) == 0;
}

// Runs body in a child on a tiny disk at path; its exit status (Skipped when it could not mount).
int onTinyDisk(const std::string& path, const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (!mountTinyDisk(path)) ::_exit(Skipped);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(f);
  }
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Fills the disk until not one more byte fits.
void fillDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
}

bool check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "failed: %s\n", what);
  return ok;
}

std::size_t entriesIn(const std::string& path) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path)) ++n;
  return n;
}

TEST(TinyDisk, AFullDiskLeavesConfigAndFlagFilesAsTheyWere) {
  TempDirectory dir;
  const std::string path = dir.path();
  const int status = onTinyDisk(path, [&path] {
    platform::MemoryTerminal terminal;
    viewer::Viewer reader(terminal);
    reader.configPath = path + "/CONFIG.ND";
    reader.flagPath = path + "/FLAG.TXT";
    viewer::installUserFiles(reader.hooks);

    const std::string oldConfig = configWith({{1, "Before the disk filled"}});
    writeFile(reader.configPath, oldConfig);
    // Exactly one page, ending in the Ctrl-Z that the next record would overwrite.
    const std::string oldFlags = std::string(4095, 'x') + "\x1a";
    writeFile(reader.flagPath, oldFlags);
    fillDisk(path + "/FILLER");

    bool ok = true;
    reader.settings.header = "After";
    reader.screen().attrs.textAttr = 0x1E;
    reader.hooks.saveSettings(reader);
    ok &= check(readFile(reader.configPath) == oldConfig, "CONFIG.ND is the old file");
    ok &= check(entriesIn(path) == 3, "no temporary file is left");

    terminal.pressKey('x');
    reader.hooks.linkActions["FLAG:"](reader, "Chapter 3 read");
    ok &= check(terminal.rowTextAtKey(0, 12).find("FLAG.TXT: write error, disk full ?") != std::string::npos,
                "message 7 is shown");
    ok &= check(readFile(reader.flagPath) == oldFlags, "FLAG.TXT holds what it held");

    ::unlink((path + "/FILLER").c_str());
    reader.hooks.saveSettings(reader);
    ok &= check(readFile(reader.configPath) == configWith({{1, "After"}, {10, "1"}, {11, "14"}}),
                "with room again CONFIG.ND is the complete new file");
    return ok;
  });
  if (status == Skipped) GTEST_SKIP() << "no private tmpfs can be mounted here";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace testing_support

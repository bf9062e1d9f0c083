/*
 * Runs the reader on a terminal in memory and runs other work on a small tmpfs that only a child
 * process sees. For the disk, the child mounts, prepares, spoils and works, then sends its text
 * back through a pipe, while its exit status tells whether there was a disk at all. The mount
 * lives in the child's namespace and goes with it, so the parent's directory stays as it was. For
 * the reader, keys are queued before it runs, and messages are read from the displays kept
 * afterwards.
 */
#include "tests/pressure/pressure_support.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/write_all.h"
#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/startup.h"
#include "viewer/userfiles/user_files.h"

namespace pressure {
namespace {

// The child's exit status for "no disk"; work done in the child must not end with it, or a failure
// would pass for a skip.
constexpr int NotMounted = 77;

bool mountPrivately(const std::string& directory) {
  // Where a mount namespace alone is refused, a user namespace is made with it, which gives the
  // child the right to mount inside.
  if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // Without this a shared root would pass the tmpfs on to the parent's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// Fills the disk until not one more byte fits.
void fillUp(const std::string& directory) {
  const int fd = ::open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Single bytes take up what is left where a whole block no longer fits.
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
}

bool makeReadOnly(const std::string& directory) {
  // A remount keeps the prepared files, but fails while one is open for writing, so prepare must
  // close what it writes.
  return ::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

std::string readAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace

ReaderRun::ReaderRun(std::string directory, platform::FileFault fault) : directory_(std::move(directory)) {
  viewer::UserFileServices services;
  services.print = [](std::string_view, const platform::StopRequest&) { return platform::PrintOutcome{}; };
  services.fileFault = std::move(fault);
  viewer::installUserFiles(viewer_.hooks, services);
}

void ReaderRun::run(std::string_view keys, bool leave) {
  terminal_.pressKeys(keys);
  if (leave) {
    terminal_.pressKeys("q y");
    viewer::runViewer(viewer_, "START.TXT", directory_);
    return;
  }
  viewer::startUp(viewer_, "START.TXT", directory_);
  while (terminal_.keysLeft() > 0) viewer::dispatchKey(viewer_, viewer_.keyboard().waitKey());
}

std::vector<std::string> ReaderRun::messages() const {
  std::vector<std::string> shown;
  for (const platform::ScreenImage& image : terminal_.displaysAtKeys()) {
    const std::string message = testing_support::boxMessage(image);
    // A box still standing at the next key counts once: A, A, B gives A, B, but A, B, A stays
    // three.
    if (!message.empty() && (shown.empty() || shown.back() != message)) shown.push_back(message);
  }
  return shown;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> temporaryFiles(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".pagewalk-") != std::string::npos) names.push_back(name);
  }
  return names;
}

DiskOutcome onPrivateDisk(const std::string& directory, Disk disk, const std::function<void()>& prepare,
                          const std::function<std::string()>& body) {
  int report[2];
  // Close-on-exec keeps a program started by body from holding the write end open, which would
  // keep readAll waiting.
  if (::pipe2(report, O_CLOEXEC) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    if (!mountPrivately(directory)) ::_exit(NotMounted);
    // Must come before the disk is spoiled, as its files could not be written afterwards.
    prepare();
    if (disk == Disk::Full) fillUp(directory);
    if (disk == Disk::ReadOnly && !makeReadOnly(directory)) ::_exit(NotMounted);
    platform::writeAll(report[1], body());
    ::_exit(0);
  }
  ::close(report[1]);
  DiskOutcome outcome;
  // Read to the end before waiting: a child with more to say than the pipe holds would otherwise
  // block for good.
  outcome.report = readAll(report[0]);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal counts as mounted, so a crash is reported and not skipped.
  outcome.mounted = !(WIFEXITED(status) && WEXITSTATUS(status) == NotMounted);
  if (outcome.mounted && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    outcome.report += "the child ended with status " + std::to_string(status);
  }
  return outcome;
}

}  // namespace pressure

/*
 * Checks that opening, appending, emptying and removing touch only a regular file with a single
 * name, whatever stands under the name asked for. Each planted thing is tried with each way of
 * opening in a fresh directory, and a victim file in a subdirectory shows whether a write got
 * through. The last tests cover the error given for a link and the ordinary use of a plain file.
 */
#include "platform/system/writable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/system/output_file.h"
#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

// Looks at the name itself, so a link counts as a link even when it leads nowhere. Returns 0 when
// nothing is there.
mode_t typeAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// What a document set may ship under a user file's name instead of a file of its own.
struct Planted {
  const char* what;
  std::function<void(const std::string& name)> make;
  // A second name of a regular file may be removed: that leaves the file under its other name.
  bool removable = false;
};

// The links' targets are relative to the directory holding the link. The one to nowhere catches an
// open that follows it and creates outside/new.txt; the pipe has no reader, so a plain blocking
// open for writing would hang.
const Planted planted[] = {
    {"a link to a file outside", [](const std::string& name) { std::filesystem::create_symlink("outside/victim.txt", name); }},
    {"a link to nowhere", [](const std::string& name) { std::filesystem::create_symlink("outside/new.txt", name); }},
    {"a named pipe", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
    {"a directory", [](const std::string& name) { std::filesystem::create_directory(name); }},
    {"a second name of a file outside",
     [](const std::string& name) {
       // Unlike the text of a symbolic link, the path given for a hard link is resolved at once
       // from the working directory, so it has to be built in full.
       const std::filesystem::path beside = std::filesystem::path(name).parent_path();
       std::filesystem::create_hard_link(beside / "outside/victim.txt", name);
     },
     true},
};

TEST(WritableFile, NothingButARegularFileOfItsOwnIsOpenedOrChanged) {
  const WriteOpening openings[] = {{.append = true}, {.empty = true}, {.mayCreate = false}, {.alsoRead = true}};
  for (const Planted& p : planted) {
    for (const WriteOpening& how : openings) {
      // Made anew for each pair, since the removal below may take the planted name away.
      TempDirectory dir;
      dir.write("outside/victim.txt", "the victim's own text");
      const std::string name = dir.path() + "/TRACK.TXT";
      p.make(name);
      const mode_t type = typeAt(name);
      EXPECT_FALSE(WritableFile::open(name, how)) << p.what;
      EXPECT_FALSE(appendToFile(name, "x")) << p.what;
      EXPECT_FALSE(emptyFile(name)) << p.what;
      EXPECT_EQ(typeAt(name), type) << p.what << ": still there, as it was";
      // Last of the four calls, because it is the only one expected to change anything, and then
      // only for the hard link.
      EXPECT_EQ(removeFile(name), p.removable) << p.what;
      if (!p.removable) {
        EXPECT_EQ(typeAt(name), type) << p.what;
      }
      EXPECT_EQ(dir.read("outside/victim.txt"), "the victim's own text") << p.what;
      EXPECT_FALSE(dir.exists("outside/new.txt")) << p.what;
    }
  }
}

TEST(WritableFile, ALinkIsReportedAsOne) {
  TempDirectory dir;
  // The target does not exist, so an open that followed the link would either create it or fail
  // with ENOENT, not ELOOP.
  std::filesystem::create_symlink("elsewhere", dir.path() + "/CLIP.TXT");
  errno = 0;
  EXPECT_FALSE(WritableFile::open(dir.path() + "/CLIP.TXT", {}));
  EXPECT_EQ(errno, ELOOP);
}

TEST(WritableFile, ARegularFileIsWrittenAsAsked) {
  TempDirectory dir;
  dir.write("FLAG.TXT", "old\r\n");
  EXPECT_TRUE(appendToFile(dir.path() + "/FLAG.TXT", "new\r\n"));
  EXPECT_EQ(dir.read("FLAG.TXT"), "old\r\nnew\r\n");
  EXPECT_TRUE(emptyFile(dir.path() + "/FLAG.TXT"));
  EXPECT_EQ(dir.read("FLAG.TXT"), "");
  EXPECT_FALSE(emptyFile(dir.path() + "/NONE.TXT")) << "emptying makes no file";
  EXPECT_FALSE(dir.exists("NONE.TXT"));
  EXPECT_FALSE(WritableFile::open(dir.path() + "/NONE.TXT", {.mayCreate = false}));
  // Appending creates a missing file, unlike emptying or opening with mayCreate off.
  EXPECT_TRUE(appendToFile(dir.path() + "/NEW.TXT", "made"));
  EXPECT_EQ(dir.read("NEW.TXT"), "made");
  EXPECT_TRUE(removeFile(dir.path() + "/NEW.TXT"));
  EXPECT_FALSE(dir.exists("NEW.TXT"));
}

}  // namespace
}  // namespace platform

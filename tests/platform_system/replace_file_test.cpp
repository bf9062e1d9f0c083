/*
 * Checks that replacing a file either puts the new bytes in place whole or leaves the old file as
 * it was, and reports the step that failed. Each test works in a temporary directory of its own
 * and looks at the result code, the bytes on disk and the number of entries left, since a
 * forgotten temporary file would show only in the count. Failures are forced by a FileFault, a
 * function asked about a step that returns true to make it fail. WhenNoTemporary selects what
 * happens when no temporary file can be made: give up, or rewrite the file where it stands.
 */
#include "platform/system/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

// Counts the entries directly in the directory, subdirectories and links included, without going
// down into them.
std::size_t filesIn(const std::string& directory) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++n;
  return n;
}

TEST(ReplaceFile, WritesTheNewBytesWhole) {
  TempDirectory dir;
  dir.write("CONFIG.ND", "old");
  EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "new bytes\r\n"), FileStep::Done);
  EXPECT_EQ(dir.read("CONFIG.ND"), "new bytes\r\n");
  EXPECT_EQ(replaceFile(dir.path() + "/NEW.ND", "made"), FileStep::Done);
  EXPECT_EQ(dir.read("NEW.ND"), "made");
  EXPECT_EQ(filesIn(dir.path()), 2u) << "no temporary file stays behind";
}

TEST(ReplaceFile, AFailureAtAnyStepLeavesTheOldFile) {
  for (FileStep failing : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
    TempDirectory dir;
    dir.write("CONFIG.ND", "the old file");
    // One step fails in each round, and that same step must come back as the result. A failed
    // rename is the latest case: the new bytes are complete by then, but the temporary file still
    // has to go.
    const FileFault fault = [failing](FileStep step) { return step == failing; };
    EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "a new and longer file", fault), failing);
    EXPECT_EQ(dir.read("CONFIG.ND"), "the old file") << static_cast<int>(failing);
    EXPECT_EQ(filesIn(dir.path()), 1u) << static_cast<int>(failing);
  }
}

TEST(ReplaceFile, KeepsPermissions) {
  TempDirectory dir;
  const std::string real = dir.write("CONFIG.ND", "old");
  ::chmod(real.c_str(), 0640);
  EXPECT_EQ(replaceFile(real, "new"), FileStep::Done);
  EXPECT_EQ(dir.read("CONFIG.ND"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type, which st_mode also holds. A newly
  // made file would not have 0640 by itself, so the mode must be carried over.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A document set may ship its GLOSSARY.IDX or CONFIG.ND as a link to a file elsewhere, or as a
// named pipe: neither it nor what it leads to is replaced, in whichever way the file is written.
TEST(ReplaceFile, ALinkOrAnythingButARegularFileAtThePathIsLeftAlone) {
  for (const WhenNoTemporary when : {WhenNoTemporary::Fail, WhenNoTemporary::RewriteInPlace}) {
    for (const bool makeTemporary : {true, false}) {
      TempDirectory dir;
      dir.write("outside/victim.txt", "the victim's own text");
      const std::string link = dir.path() + "/GLOSSARY.IDX";
      std::filesystem::create_symlink("outside/victim.txt", link);
      const std::string pipe = dir.path() + "/CONFIG.ND";
      ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
      // With makeTemporary false the Open step fails, which would lead to the rewrite in place
      // under RewriteInPlace. That way could write through the link or block on the pipe, so it
      // must refuse them as well.
      const FileFault fault = [makeTemporary](FileStep step) { return !makeTemporary && step == FileStep::Open; };
      EXPECT_EQ(replaceFile(link, "an index", fault, when), FileStep::Open);
      EXPECT_EQ(replaceFile(pipe, "settings", fault, when), FileStep::Open);
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      EXPECT_TRUE(std::filesystem::is_fifo(pipe));
      EXPECT_EQ(dir.read("outside/victim.txt"), "the victim's own text");
      // The three are the directory "outside", the link and the pipe; victim.txt lies a level
      // below and is not counted.
      EXPECT_EQ(filesIn(dir.path()), 3u) << "no temporary file stays behind";
    }
  }
}

// A shared set whose directory may not be written (no temporary file can be made beside the
// file) but whose file may: the file is rewritten where it stands, or keeps its old bytes.
TEST(ReplaceFile, WithoutATemporaryFileTheFileCanBeRewrittenInPlace) {
  // Open fails in each case, so the rewrite in place is always reached. Alone it lets the rewrite
  // succeed; with Write or Sync added, the rewrite fails too and the old bytes must be put back.
  const std::set<FileStep> cases[] = {{FileStep::Open}, {FileStep::Open, FileStep::Write}, {FileStep::Open, FileStep::Sync}};
  for (const std::set<FileStep>& failing : cases) {
    TempDirectory dir;
    const std::string path = dir.write("CONFIG.ND", "the old file, longer than the new one");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const FileFault fault = [&failing](FileStep step) { return failing.count(step) > 0; };
    const bool whole = failing.size() == 1;
    // The set is sorted by the steps' values, so rbegin gives Write or Sync, the failure of the
    // rewrite, and not the Open that came first.
    EXPECT_EQ(replaceFile(path, "new file", fault, WhenNoTemporary::RewriteInPlace),
              whole ? FileStep::Done : *failing.rbegin());
    // The new text is shorter than the old, so a rewrite that did not cut the file to length would
    // leave the old tail behind it.
    EXPECT_EQ(dir.read("CONFIG.ND"), whole ? "new file" : "the old file, longer than the new one");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A rename would bring in another inode. The same number shows that the file itself was
    // written, also where its old bytes were restored.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written where it stands";
    EXPECT_EQ(filesIn(dir.path()), 1u);
  }
  TempDirectory dir;
  const FileFault noTemporary = [](FileStep step) { return step == FileStep::Open; };
  EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "new", noTemporary, WhenNoTemporary::RewriteInPlace),
            FileStep::Open);
  EXPECT_EQ(filesIn(dir.path()), 0u) << "a missing file is not made in place";
}

TEST(ReplaceFile, ADirectoryThatCannotBeWrittenLeavesTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes every directory";
  TempDirectory dir;
  dir.write("CONFIG.ND", "old");
  ::chmod(dir.path().c_str(), 0555);
  // Mode 0555 allows no new entry in the directory, so the temporary file cannot be made. By
  // default this is a failure, although the file itself could be written.
  EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "new"), FileStep::Open);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.read("CONFIG.ND"), "old");
}

}  // namespace
}  // namespace platform

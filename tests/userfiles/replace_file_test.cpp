/*
 * Replaces files in a temporary directory and checks the returned step, the bytes left under the
 * name and the number of directory entries. The result is Done or the step that failed. Counting
 * entries shows whether a temporary file was left beside the target, which reading the target
 * alone would miss.
 */
#include "platform/system/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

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
    const FileFault fault = [failing](FileStep step) { return step == failing; };
    // The returned step must be the very one that was made to fail, since callers can tell the
    // failures apart by it.
    EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "a new and longer file", fault), failing);
    EXPECT_EQ(dir.read("CONFIG.ND"), "the old file") << static_cast<int>(failing);
    EXPECT_EQ(filesIn(dir.path()), 1u) << static_cast<int>(failing);
  }
}

TEST(ReplaceFile, KeepsPermissionsAndLinks) {
  TempDirectory dir;
  const std::string real = dir.write("REAL.ND", "old");
  ::chmod(real.c_str(), 0640);
  // The link's target is relative, so it resolves to REAL.ND in the directory that holds the link.
  std::filesystem::create_symlink("REAL.ND", dir.path() + "/CONFIG.ND");
  EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "new"), FileStep::Done);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/CONFIG.ND"));
  EXPECT_EQ(dir.read("REAL.ND"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  // st_mode also carries the file type, so only the permission bits are compared.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ReplaceFile, ADirectoryThatCannotBeWrittenLeavesTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes every directory";
  TempDirectory dir;
  dir.write("CONFIG.ND", "old");
  ::chmod(dir.path().c_str(), 0555);
  // Mode 0555 lets the directory be searched but takes no new entry, so the replacement already
  // stops at Open.
  EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "new"), FileStep::Open);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.read("CONFIG.ND"), "old");
}

}  // namespace
}  // namespace platform

/*
 * Opens record files in append or overwrite mode, writes to them, and compares the bytes on disk
 * with what is expected. Each test works in its own temporary directory. To make a step fail, a
 * test passes a callback that returns true for that step, so a failed write, sync or close needs
 * no faulty disk.
 */
#include "platform/system/record_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

// Gives the outcome as text so that one comparison tells a refused open from a record that failed.
// close() is called even after a failed write, and both must succeed for "ok".
std::string appendOnce(const TempDirectory& dir, std::string_view record, FileFault fault = {}) {
  auto file = RecordFile::open(dir.path() + "/FLAG.TXT", RecordFile::Mode::Append, std::move(fault));
  if (!file) return "(not opened)";
  const bool written = file->write(record);
  const bool closed = file->close();
  return written && closed ? "ok" : "failed";
}

TEST(RecordFile, AppendsAfterTheEndOrOverACtrlZ) {
  struct Case {
    std::optional<std::string> before;
    std::string after;
  } cases[] = {
      {std::nullopt, "rec\r\n"},
      {"", "rec\r\n"},
      {"one\r\n", "one\r\nrec\r\n"},
      {"one\r\n\x1a", "one\r\nrec\r\n"},
      {"\x1a", "rec\r\n"},
      // Only a Ctrl-Z at the very end marks the end.
      {"a\x1a" "b", "a\x1a" "brec\r\n"},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    if (c.before) dir.write("FLAG.TXT", *c.before);
    EXPECT_EQ(appendOnce(dir, "rec\r\n"), "ok");
    EXPECT_EQ(dir.read("FLAG.TXT"), c.after) << (c.before ? *c.before : "(none)");
  }
}

TEST(RecordFile, AFailedRecordLeavesWhatTheFileHeld) {
  for (FileStep failing : {FileStep::Write, FileStep::Sync, FileStep::Close}) {
    for (const std::string before : {"one\r\n", "one\r\n\x1a", ""}) {
      TempDirectory dir;
      dir.write("FLAG.TXT", before);
      const FileFault fault = [failing](FileStep step) { return step == failing; };
      EXPECT_EQ(appendOnce(dir, "a record long enough to be cut in half\r\n", fault), "failed");
      // The closing Ctrl-Z must be back too, although a successful append would have written over
      // it.
      EXPECT_EQ(dir.read("FLAG.TXT"), before) << static_cast<int>(failing);
    }
  }
}

TEST(RecordFile, LaterRecordsFollowAndAFailureTakesBackOnlyItsOwn) {
  TempDirectory dir;
  dir.write("TRACK.TXT", "old\x1a");
  // The callback holds this flag by reference, so the fault can be switched on after two records
  // have gone through.
  bool failNext = false;
  auto file = RecordFile::open(dir.path() + "/TRACK.TXT", RecordFile::Mode::Append,
                               [&failNext](FileStep step) { return failNext && step == FileStep::Write; });
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("1\r\n"));
  EXPECT_TRUE(file->write("2\r\n"));
  failNext = true;
  EXPECT_FALSE(file->write("three\r\n"));
  // The file is still open here, so finished records must reach the disk without close(). The
  // first one took the place of the Ctrl-Z after "old".
  EXPECT_EQ(dir.read("TRACK.TXT"), "old1\r\n2\r\n");
}

TEST(RecordFile, OverwriteEmptiesTheFile) {
  TempDirectory dir;
  dir.write("TRACK.TXT", "last run\r\n");
  auto file = RecordFile::open(dir.path() + "/TRACK.TXT", RecordFile::Mode::Overwrite);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("this run\r\n"));
  EXPECT_EQ(dir.read("TRACK.TXT"), "this run\r\n");
}

TEST(RecordFile, ADirectoryIsNotOpened) {
  TempDirectory dir;
  dir.makeDirectory("FLAG.TXT");
  EXPECT_EQ(appendOnce(dir, "x"), "(not opened)");
}

}  // namespace
}  // namespace platform

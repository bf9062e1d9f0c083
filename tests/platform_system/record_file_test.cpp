#include "platform/system/record_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <utility>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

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
      // A record starts a line of its own, after a last line without its line end or a record
      // cut part-way by a killed writer, even one cut between its CR and LF.
      {"one", "one\r\nrec\r\n"},
      {"one\x1a", "one\r\nrec\r\n"},
      {"one\r\nrec 00", "one\r\nrec 00\r\nrec\r\n"},
      {"one\r", "one\r\nrec\r\n"},
      // Only a Ctrl-Z at the very end marks the end.
      {"a\x1a" "b", "a\x1a" "b\r\nrec\r\n"},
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
    for (const std::string before : {"one\r\n", "one\r\n\x1a", "", "cut", "cut\x1a"}) {
      TempDirectory dir;
      dir.write("FLAG.TXT", before);
      const FileFault fault = [failing](FileStep step) { return step == failing; };
      EXPECT_EQ(appendOnce(dir, "a record long enough to be cut in half\r\n", fault), "failed");
      EXPECT_EQ(dir.read("FLAG.TXT"), before) << static_cast<int>(failing);
    }
  }
}

TEST(RecordFile, LaterRecordsFollowAndAFailureTakesBackOnlyItsOwn) {
  TempDirectory dir;
  dir.write("TRACK.TXT", "old\x1a");
  bool failNext = false;
  auto file = RecordFile::open(dir.path() + "/TRACK.TXT", RecordFile::Mode::Append,
                               [&failNext](FileStep step) { return failNext && step == FileStep::Write; });
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("1\r\n"));
  EXPECT_TRUE(file->write("2\r\n"));
  failNext = true;
  EXPECT_FALSE(file->write("three\r\n"));
  EXPECT_EQ(dir.read("TRACK.TXT"), "old\r\n1\r\n2\r\n");
}

// A record that brings its own line end first (a clip) needs none before it; one cut between a
// CR and its LF gets the LF, so that no lone CR is left in the file.
TEST(RecordFile, ARecordThatStartsALineIsWrittenAsItStands) {
  for (const auto& [before, after] : {std::pair{"cut", "cut\r\n=== clip\r\n"},
                                      std::pair{"cut\r", "cut\r\n\r\n=== clip\r\n"}}) {
    TempDirectory dir;
    dir.write("FLAG.TXT", before);
    EXPECT_EQ(appendOnce(dir, "\r\n=== clip\r\n"), "ok");
    EXPECT_EQ(dir.read("FLAG.TXT"), after) << before;
  }
}

// Two readers started in one directory keep their records in the same TRACK.TXT.
TEST(RecordFile, TwoWritersAppendAfterEachOther) {
  TempDirectory dir;
  dir.write("TRACK.TXT", "old\r\n\x1a");
  const std::string path = dir.path() + "/TRACK.TXT";
  auto first = RecordFile::open(path, RecordFile::Mode::Append);
  auto second = RecordFile::open(path, RecordFile::Mode::Append);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->write("a1\r\n"));
  EXPECT_TRUE(second->write("b1\r\n"));
  EXPECT_TRUE(first->write("a2\r\n"));
  EXPECT_TRUE(second->write("b2\r\n"));
  EXPECT_EQ(dir.read("TRACK.TXT"), "old\r\na1\r\nb1\r\na2\r\nb2\r\n");
}

// Taking back a failed record never cuts what the other writer appended meanwhile.
TEST(RecordFile, AFailureTakesBackNothingOfAnotherWriter) {
  TempDirectory dir;
  dir.write("FLAG.TXT", "old\r\n");
  const std::string path = dir.path() + "/FLAG.TXT";
  bool failing = false;
  const FileFault fault = [&failing](FileStep step) { return failing && step != FileStep::Open; };
  auto mine = RecordFile::open(path, RecordFile::Mode::Append, fault);
  auto other = RecordFile::open(path, RecordFile::Mode::Append);
  ASSERT_TRUE(mine && other);
  EXPECT_TRUE(other->write("theirs 1\r\n"));
  failing = true;
  EXPECT_FALSE(mine->write("a record that fails half way\r\n"));
  EXPECT_EQ(dir.read("FLAG.TXT"), "old\r\ntheirs 1\r\n");
  failing = false;
  EXPECT_TRUE(mine->write("mine\r\n"));
  EXPECT_TRUE(other->write("theirs 2\r\n"));
  failing = true;
  EXPECT_FALSE(mine->close()) << "its record cannot be taken back without theirs";
  EXPECT_EQ(dir.read("FLAG.TXT"), "old\r\ntheirs 1\r\nmine\r\ntheirs 2\r\n");
}

// A writer stopped while it has its turn at the file's end holds the others back only a moment.
TEST(RecordFile, AWriterThatKeepsItsTurnStallsNoOther) {
  TempDirectory dir;
  const std::string path = dir.write("FLAG.TXT", "old\r\n");
  const int stopped = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(stopped, 0);
  ASSERT_EQ(::flock(stopped, LOCK_EX), 0);
  EXPECT_EQ(appendOnce(dir, "rec\r\n"), "ok");
  EXPECT_EQ(dir.read("FLAG.TXT"), "old\r\nrec\r\n");
  ::close(stopped);
}

// Both have opened the file before either writes, as two readers running side by side have.
TEST(RecordFile, TwoProcessesLoseNoRecord) {
  TempDirectory dir;
  const std::string path = dir.path() + "/TRACK.TXT";
  constexpr int Records = 300;
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      ::close(go[1]);
      auto file = RecordFile::open(path, RecordFile::Mode::Append);
      char byte = 'r';
      bool ok = file.has_value() && ::write(ready[1], &byte, 1) == 1 && ::read(go[0], &byte, 1) == 0;
      for (int i = 0; ok && i < Records; ++i) {
        ok = file->write("<" + std::string(1, static_cast<char>('a' + c)) + std::to_string(i) + "> Right\r\n");
      }
      ::_exit(ok ? 0 : 1);
    }
  }
  char bytes[2];
  EXPECT_EQ(::read(ready[0], bytes, 1) + ::read(ready[0], bytes + 1, 1), 2);
  ::close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> lines;
  std::istringstream in(dir.read("TRACK.TXT"));
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.size() > 9 && line.front() == '<' && line.substr(line.size() - 8) == "> Right\r") << line;
    EXPECT_TRUE(lines.insert(line).second) << "twice: " << line;
  }
  EXPECT_EQ(lines.size(), 2u * Records);
  for (int fd : {ready[0], ready[1], go[0]}) ::close(fd);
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

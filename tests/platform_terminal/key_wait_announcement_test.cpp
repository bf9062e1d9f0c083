// The line that tells a test in a real terminal that the program waits for a key.
#include "platform/terminal/key_wait_announcement.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* Variable = "PAGEWALK_KEY_WAIT_FD";

// Sets the variable for one test and takes it away after.
class KeyWaitAnnouncement : public testing::Test {
 protected:
  // Runs even when an ASSERT leaves the test early, so the variable can't leak into the next one.
  ~KeyWaitAnnouncement() override { ::unsetenv(Variable); }
  static void name(const std::string& value) { ::setenv(Variable, value.c_str(), 1); }
};

std::string readWaiting(int fd) {
  char buffer[256];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

TEST_F(KeyWaitAnnouncement, EachWaitIsOneLineNamingTheProgram) {
  int ends[2];
  // The write end stays open in this process, so a blocking read would hang if nothing had been
  // announced.
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  name(std::to_string(ends[1]));
  platform::announceKeyWait();
  platform::announceKeyWait();
  const std::string line = std::string(program_invocation_short_name) + "\n";
  EXPECT_EQ(readWaiting(ends[0]), line + line);
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST_F(KeyWaitAnnouncement, NothingIsWrittenButToAPipeNamedExactly) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string fd = std::to_string(::fileno(file));
  // With descriptor 5 the values are "5", "5x", " 5" and "". The first is an exact number but
  // names a regular file, not a pipe.
  for (const std::string& value : {fd, fd + "x", " " + fd, std::string()}) {
    name(value);
    platform::announceKeyWait();
  }
  ::unsetenv(Variable);
  platform::announceKeyWait();
  // The size is asked of the descriptor itself, so bytes written straight to it count without any
  // flush of the stream.
  struct stat status {};
  ASSERT_EQ(::fstat(::fileno(file), &status), 0);
  EXPECT_EQ(status.st_size, 0) << "a file that only has the number was written";
  std::fclose(file);
}

}  // namespace

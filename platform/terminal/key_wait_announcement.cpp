#include "platform/terminal/key_wait_announcement.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr const char* KeyWaitVariable = "PAGEWALK_KEY_WAIT_FD";

// The descriptor is taken only if it is a pipe: a program that inherited the variable without
// the descriptor may hold a file of its own under that number, which must never be written.
int announcementPipe() {
  const char* value = std::getenv(KeyWaitVariable);
  if (value == nullptr || *value == '\0') return -1;
  int fd = -1;
  const char* end = value + std::strlen(value);
  const auto [rest, problem] = std::from_chars(value, end, fd);
  if (problem != std::errc() || rest != end || fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return -1;
  return fd;
}

}  // namespace

void announceKeyWait() {
  const int fd = announcementPipe();
  if (fd < 0) return;
  // One write(2), not writeAll: a line of less than PIPE_BUF bytes goes whole, so the lines of
  // programs sharing the pipe never mix.
  const std::string line = std::string(program_invocation_short_name) + "\n";
  while (::write(fd, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

}  // namespace platform

/*
 * Makes a FIFO, holds its reading end open, and on request drains it into a list of finished lines
 * that keeps growing from call to call.
 */
#include "tests/e2e/harness/key_wait_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace e2e {

KeyWaitPipe::KeyWaitPipe() : path_(directory_.file("key-waits")) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path_);
  // Without O_NONBLOCK this open would wait until some program opened the FIFO for writing.
  reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader_ < 0) throw std::runtime_error("cannot open " + path_);
}

KeyWaitPipe::~KeyWaitPipe() { ::close(reader_); }

const std::vector<std::string>& KeyWaitPipe::announcements() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(reader_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Empty (EAGAIN) or no writer at all (0): everything written so far has been taken.
    if (n <= 0) break;
    partialLine_.append(buffer, static_cast<std::size_t>(n));
  }
  // Only finished lines move on: after "ab\ncd" the list gains "ab", and "cd" stays here until a
  // later read brings its newline.
  for (auto end = partialLine_.find('\n'); end != std::string::npos; end = partialLine_.find('\n')) {
    announcements_.push_back(partialLine_.substr(0, end));
    partialLine_.erase(0, end + 1);
  }
  return announcements_;
}

}  // namespace e2e

/*
 * Swaps a descriptor out of the object before closing it, so the object never keeps a number the
 * system may hand out again.
 */
#include "platform/system/unique_fd.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

int UniqueFd::release() noexcept { return std::exchange(fd_, -1); }

void UniqueFd::reset(int fd) noexcept {
  const int old = std::exchange(fd_, fd);
  // Resetting to the descriptor already held leaves it open.
  if (old < 0 || old == fd) return;
  const int saved = errno;
  ::close(old);
  errno = saved;
}

bool UniqueFd::close() noexcept {
  const int old = release();
  return old < 0 || ::close(old) == 0;
}

}  // namespace platform

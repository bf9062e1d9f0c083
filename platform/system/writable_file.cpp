#include "platform/system/writable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace platform {
namespace {

int openFlags(const WriteOpening& how) {
  // O_NONBLOCK: a named pipe without a reader or a device cannot hang the open; it is refused below.
  int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  flags |= how.alsoRead ? O_RDWR : O_WRONLY;
  if (how.append) flags |= O_APPEND;
  if (how.mayCreate) flags |= O_CREAT;
  return flags;
}

// Refused before the open, so that a device is not even opened (some act on being opened); the
// check after the open is the one that holds against a name changed in between.
bool namesSomethingElse(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  errno = S_ISLNK(info.st_mode) ? ELOOP : EPERM;
  return true;
}

bool isPlainRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_nlink > 1) {
    errno = EPERM;
    return false;
  }
  return true;
}

void closeKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

std::optional<WritableFile> WritableFile::open(const std::string& path, WriteOpening how) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (namesSomethingElse(path)) return std::nullopt;
  const int fd = ::open(path.c_str(), openFlags(how), 0666);
  if (fd < 0) return std::nullopt;
  // Nothing is cut before the file is known to be one we may cut.
  if (!isPlainRegularFile(fd) || (how.empty && ::ftruncate(fd, 0) != 0)) {
    closeKeepingErrno(fd);
    return std::nullopt;
  }
  // Regular files ignore the flag; cleared all the same, so that writes keep their plain meaning.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return WritableFile(fd);
}

WritableFile::WritableFile(WritableFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

WritableFile& WritableFile::operator=(WritableFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

WritableFile::~WritableFile() { close(); }

std::int64_t WritableFile::size() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool WritableFile::close() {
  if (fd_ < 0) return true;
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace platform

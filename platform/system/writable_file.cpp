#include "platform/system/writable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

std::optional<WritableFile> WritableFile::open(const std::string& path, WriteOpening how) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (namesSomethingElse(path)) return std::nullopt;
  UniqueFd fd(::open(path.c_str(), openFlags(how), 0666));
  if (!fd.valid()) return std::nullopt;
  // Nothing is cut before the file is known to be one we may cut.
  if (!isPlainRegularFile(fd.get()) || (how.empty && ::ftruncate(fd.get(), 0) != 0)) return std::nullopt;
  // Regular files ignore the flag; cleared all the same, so that writes keep their plain meaning.
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
  return WritableFile(std::move(fd));
}

std::int64_t WritableFile::size() const {
  struct stat info {};
  if (!fd_.valid() || ::fstat(fd_.get(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool WritableFile::close() { return fd_.close(); }

}  // namespace platform

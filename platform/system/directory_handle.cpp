#include "platform/system/directory_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

// O_PATH is not used: fdopendir and fstatfs need a descriptor opened for reading.
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string joined(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string withLinksResolved(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::optional<DirectoryHandle> DirectoryHandle::open(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const int fd = ::open(path.c_str(), DirectoryFlags);
  if (fd < 0) return std::nullopt;
  return DirectoryHandle(fd, path);
}

std::optional<DirectoryHandle> DirectoryHandle::openAt(const DirectoryHandle& base,
                                                       const std::string& path) {
  if (path.empty()) return std::nullopt;
  const int fd = ::openat(base.fd_, path.c_str(), DirectoryFlags);
  if (fd < 0) return std::nullopt;
  if (path.front() == '/') return DirectoryHandle(fd, path);
  return DirectoryHandle(fd, withLinksResolved(joined(base.path_, path)));
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

DirectoryHandle::~DirectoryHandle() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform

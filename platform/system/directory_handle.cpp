/*
 * Opens directories and pairs each descriptor with a host path. The descriptor decides which
 * directory is meant; the path is worked out only after the open succeeds, so a failure yields no
 * handle.
 */
#include "platform/system/directory_handle.h"

#include <fcntl.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

// O_PATH is not used: fdopendir and fstatfs need a descriptor opened for reading.
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string joined(const std::string& directory, const std::string& name) {
  // A base of "/" gives "/name", not "//name", and an empty base leaves the name relative.
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string withLinksResolved(const std::string& path) {
  char resolved[PATH_MAX];
  // When the links cannot be resolved the path is kept as given, so the result is never empty for
  // a path that was not.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::optional<DirectoryHandle> DirectoryHandle::open(const std::string& path) {
  if (path.empty()) return std::nullopt;
  UniqueFd fd(::open(path.c_str(), DirectoryFlags));
  if (!fd.valid()) return std::nullopt;
  return DirectoryHandle(std::move(fd), path);
}

std::optional<DirectoryHandle> DirectoryHandle::openAt(const DirectoryHandle& base,
                                                       const std::string& path) {
  if (path.empty()) return std::nullopt;
  // With no base held the descriptor is -1: a relative path fails here, while an absolute one
  // still opens.
  UniqueFd fd(::openat(base.fd_.get(), path.c_str(), DirectoryFlags));
  if (!fd.valid()) return std::nullopt;
  if (path.front() == '/') return DirectoryHandle(std::move(fd), path);
  // From "/a/b", the path ".." joins to "/a/b/.." and resolves to "/a".
  return DirectoryHandle(std::move(fd), withLinksResolved(joined(base.path_, path)));
}

}  // namespace platform

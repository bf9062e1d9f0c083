#include "platform/system/host_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/system/ascii_case.h"
#include "platform/system/unique_fd.h"

namespace platform {
namespace {

bool exists(int base, const std::string& path) {
  struct stat info {};
  return ::fstatat(base, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entry of directory whose name matches component without regard to case, or "" for none.
std::string findEntry(int base, const std::string& directory, std::string_view component) {
  UniqueFd fd(::openat(base, directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return {};
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd.get()), ::closedir);
  if (!dir) return {};
  // The listing owns the descriptor from here and closes it.
  fd.release();
  while (const dirent* entry = ::readdir(dir.get())) {
    if (sameIgnoringAsciiCase(entry->d_name, component)) return entry->d_name;
  }
  return {};
}

}  // namespace

std::string slashPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

namespace {

// The walk of resolvePath, with relative names taken against the directory descriptor base.
std::string resolvePathAt(int base, std::string_view name) {
  const std::string path = slashPath(name);
  if (path.empty() || exists(base, path)) return path;

  std::string resolved;
  std::size_t position = 0;
  if (path[0] == '/') {
    resolved = "/";
    position = 1;
  }
  while (position <= path.size()) {
    const std::size_t slash = std::min(path.find('/', position), path.size());
    const std::string_view component(path.data() + position, slash - position);
    position = slash + 1;
    if (component.empty()) continue;
    std::string candidate = resolved;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    const std::string exact = candidate + std::string(component);
    // The path as it was given has been tried before the walk.
    const bool tried = exact == path;
    if (component == "." || component == ".." || (!tried && exists(base, exact))) {
      resolved = exact;
      continue;
    }
    const std::string match = findEntry(base, resolved, component);
    if (match.empty()) return path;
    resolved = candidate + match;
  }
  return resolved;
}

}  // namespace

std::string resolvePath(std::string_view name) { return resolvePathAt(AT_FDCWD, name); }

std::string resolvePath(const DirectoryHandle& directory, std::string_view name) {
  return resolvePathAt(directory.descriptor(), name);
}

}  // namespace platform

/*
 * Names become plain absolute host paths here, and membership of the set is decided by comparing
 * path text with the start directory. Both sides must be made plain in the same way, so inSet and
 * shown expect paths in the form hostPath gives.
 */
#include "tools/check/set_paths.h"

#include <filesystem>

#include "platform/system/host_path.h"

namespace tools::check {

namespace {

std::string plainPath(const std::filesystem::path& path) {
  std::string plain = path.lexically_normal().string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  return plain;
}

}  // namespace

SetPaths::SetPaths(const std::string& startPath) : start_(plainPath(startPath)) {}

std::string SetPaths::hostPath(const platform::DirectoryHandle& directory, std::string_view name) const {
  const std::filesystem::path resolved = platform::resolvePath(directory, name);
  const std::filesystem::path joined = resolved.is_absolute() ? resolved : directory.path() / resolved;
  return plainPath(joined);
}

bool SetPaths::inSet(const std::string& hostPath) const {
  // The prefix must end at a slash: with start /a/set, /a/set2/X is outside. A start of "/"
  // already ends in one.
  return hostPath == start_ || (hostPath.starts_with(start_) && hostPath.size() > start_.size() &&
                                (start_.back() == '/' || hostPath[start_.size()] == '/'));
}

std::string SetPaths::shown(const std::string& hostPath) const {
  if (!inSet(hostPath) || hostPath == start_) return hostPath;
  return hostPath.substr(start_.size() + (start_.back() == '/' ? 0 : 1));
}

}  // namespace tools::check

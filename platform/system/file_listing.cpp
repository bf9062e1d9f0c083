/*
 * Walks a folder tree without throwing on file system errors, and sorts the result because the
 * order of a directory walk is unspecified.
 */
#include "platform/system/file_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

std::vector<std::string> regularFilesBelow(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
  // A failed start or step ends the walk, and the files found so far are still returned.
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    if (entry.path().filename().string().starts_with('.')) {
      // Skipping the name alone would still let the walk descend into the directory.
      if (entry.is_directory(error)) walk.disable_recursion_pending();
      continue;
    }
    // Must come before the next test, which follows links and would accept one to a regular file.
    if (entry.is_symlink(error)) continue;
    if (entry.is_regular_file(error)) files.push_back(entry.path().lexically_relative(root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace platform

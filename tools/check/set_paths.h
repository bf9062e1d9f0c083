// How the checker names the files of a set: relative to the start directory, as an author knows
// them, and by their host path when a link leads out of the set.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/directory_handle.h"

namespace tools::check {

class SetPaths {
 public:
  // startPath: an absolute path.
  explicit SetPaths(const std::string& startPath);

  const std::string& start() const { return start_; }
  // The host path of name (as the file layer resolved it) in directory, made plain.
  std::string hostPath(const platform::DirectoryHandle& directory, std::string_view name) const;
  // Whether a host path lies in the start directory or below it.
  bool inSet(const std::string& hostPath) const;
  // A host path as the checker shows it: relative to the start directory when it lies in the set.
  std::string shown(const std::string& hostPath) const;
  std::string shown(const platform::DirectoryHandle& directory, std::string_view name) const {
    return shown(hostPath(directory, name));
  }

 private:
  std::string start_;
};

}  // namespace tools::check

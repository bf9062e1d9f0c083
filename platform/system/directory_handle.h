// A directory held open by descriptor, with the host path it was reached by. The reader keeps its
// current directory this way instead of changing the process's: names are resolved against the
// descriptor, so two readers in one process can stand in different directories.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/system/unique_fd.h"

namespace platform {

class DirectoryHandle {
 public:
  // Holds no directory: relative names resolved against it fail, absolute ones still work.
  DirectoryHandle() = default;
  // Opens path, an absolute path or one relative to the directory the process started in (the
  // process never leaves it); nullopt when it is not a directory that can be entered.
  static std::optional<DirectoryHandle> open(const std::string& path);
  // Opens path relative to base (an absolute path ignores base). The host path is path itself
  // when absolute, else base's path joined with it and its links resolved, as getcwd would give
  // after entering it.
  static std::optional<DirectoryHandle> openAt(const DirectoryHandle& base, const std::string& path);

  // The descriptor for the *at calls, -1 when nothing is held. Opened close-on-exec, so no
  // program we start inherits it.
  int descriptor() const { return fd_.get(); }
  const std::string& path() const { return path_; }

 private:
  DirectoryHandle(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  UniqueFd fd_;
  std::string path_;
};

}  // namespace platform

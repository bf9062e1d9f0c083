// A file opened for reading, closed when the object goes. Opened close-on-exec, so a program the
// reader starts never inherits it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/system/directory_handle.h"
#include "platform/system/unique_fd.h"

namespace platform {

class InputFile {
 public:
  // Opens an existing regular file; nullopt when it cannot be opened or is a directory.
  static std::optional<InputFile> open(const std::string& path);
  // The same with a relative path taken against directory.
  static std::optional<InputFile> open(const DirectoryHandle& directory, const std::string& path);

  // Length in bytes when the file was opened.
  std::int64_t size() const { return size_; }
  // Reads up to buffer.size() bytes from the current position; 0 at the end, -1 on an error.
  std::ptrdiff_t read(std::span<char> buffer);
  // Reads up to buffer.size() bytes at offset without moving the position; -1 on an error.
  std::ptrdiff_t readAt(std::span<char> buffer, std::int64_t offset);
  bool seek(std::int64_t offset);
  // For the platform layer's own use (mapping the file).
  int descriptor() const { return fd_.get(); }

 private:
  static std::optional<InputFile> openRegular(int directory, const std::string& path);
  InputFile(UniqueFd fd, std::int64_t size) : fd_(std::move(fd)), size_(size) {}
  UniqueFd fd_;
  std::int64_t size_ = 0;
};

}  // namespace platform

// Which file a name leads to, and which version of it: enough to tell that two names are one
// file, or that a file was changed or replaced between two looks at it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/input_file.h"

namespace platform {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool sameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file that path leads to, through symbolic links; nullopt when there is none.
std::optional<FileStamp> stampOf(const std::string& path);
std::optional<FileStamp> stampOf(const InputFile& file);

}  // namespace platform

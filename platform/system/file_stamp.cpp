/*
 * Builds comparable stamps from the system's file status, by name or from an open file, through
 * one shared conversion so that both kinds can be compared.
 */
#include "platform/system/file_stamp.h"

#include <sys/stat.h>

namespace platform {
namespace {

FileStamp stampFrom(const struct stat& info) {
  // Values go in the order of the members.
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return stampFrom(info);
}

std::optional<FileStamp> stampOf(const InputFile& file) {
  struct stat info {};
  // Asks the open file itself, so the answer holds even if its name now leads elsewhere.
  if (::fstat(file.descriptor(), &info) != 0) return std::nullopt;
  return stampFrom(info);
}

}  // namespace platform

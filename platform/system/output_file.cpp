#include "platform/system/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/writable_file.h"
#include "platform/system/write_all.h"

namespace platform {

bool appendToFile(const std::string& path, std::string_view bytes) {
  auto file = WritableFile::open(path, {.append = true});
  if (!file) return false;
  const bool written = writeAll(file->descriptor(), bytes);
  return file->close() && written;
}

bool emptyFile(const std::string& path) {
  return WritableFile::open(path, {.empty = true, .mayCreate = false}).has_value();
}

bool removeFile(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace platform

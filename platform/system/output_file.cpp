/*
 * Appends through RecordFile, empties through WritableFile, and removes a file only after checking
 * its kind here.
 */
#include "platform/system/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/record_file.h"
#include "platform/system/writable_file.h"

namespace platform {

bool appendToFile(const std::string& path, std::string_view bytes, const FileFault& fault) {
  auto file = RecordFile::open(path, RecordFile::Mode::Extend, fault);
  if (!file) return false;
  const bool written = file->write(bytes);
  // close stands first so that it runs after a failed write too.
  return file->close() && written;
}

bool emptyFile(const std::string& path) {
  return WritableFile::open(path, {.empty = true, .mayCreate = false}).has_value();
}

bool removeFile(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  // lstat looks at a link itself, so a link to a regular file is refused.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace platform

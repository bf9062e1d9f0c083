/*
 * Opens regular files for reading and reads them in order or at a given offset. Both open
 * overloads end in openRegular, which settles the file's kind and size once, on the open
 * descriptor. read and seek share the descriptor's position; readAt takes its own offset instead.
 */
#include "platform/system/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

std::optional<InputFile> InputFile::open(const std::string& path) { return openRegular(AT_FDCWD, path); }

std::optional<InputFile> InputFile::open(const DirectoryHandle& directory, const std::string& path) {
  return openRegular(directory.descriptor(), path);
}

std::optional<InputFile> InputFile::openRegular(int directory, const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Non-blocking, so that a named pipe without a writer cannot hang the open; for the regular
  // files kept, the flag changes nothing.
  UniqueFd fd(::openat(directory, path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  // Asking the descriptor and not the path means the file checked is the one that will be read,
  // even if the path is renamed over meanwhile.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return InputFile(std::move(fd), static_cast<std::int64_t>(info.st_size));
}

std::ptrdiff_t InputFile::read(std::span<char> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
    if (n >= 0) return n;
    if (errno != EINTR) return -1;
  }
}

std::ptrdiff_t InputFile::readAt(std::span<char> buffer, std::int64_t offset) {
  std::size_t done = 0;
  // pread may give less than asked, so this goes on until the buffer is full or the file ends: 100
  // bytes wanted at offset 50 of a 120-byte file give 70, then 0, and 70 is returned.
  while (done < buffer.size()) {
    const ssize_t n = ::pread(fd_.get(), buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool InputFile::seek(std::int64_t offset) {
  return ::lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

}  // namespace platform

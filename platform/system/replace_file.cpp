#include "platform/system/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/system/temporary_file.h"
#include "platform/system/unique_fd.h"
#include "platform/system/writable_file.h"
#include "platform/system/write_all.h"

namespace platform {
namespace {

// A file rewritten in place is read first, so that its old bytes can be put back; a settings
// file is a few hundred bytes, and anything larger than this is no file of ours to rewrite so.
constexpr std::int64_t InPlaceLimit = 1 << 20;

// The permissions for the new file: the old file's, or those of a newly made file. Nothing when
// path names something that is not to be replaced.
std::optional<mode_t> modeForReplacement(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return std::nullopt;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISLNK(info.st_mode) ? ELOOP : EPERM;
    return std::nullopt;
  }
  // A file the user may not write is not replaced behind their back through its directory.
  if (::access(path.c_str(), W_OK) != 0) return std::nullopt;
  return info.st_mode & 07777;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself reaches the disk only with its directory.
void syncDirectory(const std::string& directory) {
  const UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

// A failed Write writes about half of the bytes first, as a disk that fills up does.
bool writeOrFail(int fd, std::string_view bytes, const FileFault& fault) {
  if (injectedFailure(fault, FileStep::Write)) {
    writeAll(fd, bytes.substr(0, bytes.size() / 2));
    return false;
  }
  return writeAll(fd, bytes);
}

std::optional<std::string> readWhole(int fd, std::int64_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

bool emptyAndRewind(int fd) { return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0; }

FileStep rewriteInPlace(const std::string& path, std::string_view bytes, const FileFault& fault) {
  auto file = WritableFile::open(path, {.mayCreate = false, .alsoRead = true});
  if (!file) return FileStep::Open;
  const std::int64_t size = file->size();
  if (size < 0 || size > InPlaceLimit) return FileStep::Open;
  const std::optional<std::string> old = readWhole(file->descriptor(), size);
  if (!old) return FileStep::Open;

  FileStep failed = FileStep::Done;
  if (!emptyAndRewind(file->descriptor()) || !writeOrFail(file->descriptor(), bytes, fault)) {
    failed = FileStep::Write;
  } else if (injectedFailure(fault, FileStep::Sync) || ::fsync(file->descriptor()) != 0) {
    failed = FileStep::Sync;
  }
  if (failed != FileStep::Done) {
    if (emptyAndRewind(file->descriptor()) && writeAll(file->descriptor(), *old)) ::fsync(file->descriptor());
    return failed;
  }
  // After a failed close the bytes on disk are not known any more: there is nothing to put back.
  if (!file->close() || injectedFailure(fault, FileStep::Close)) return FileStep::Close;
  return FileStep::Done;
}

}  // namespace

FileStep replaceFile(const std::string& path, std::string_view bytes, const FileFault& fault,
                     WhenNoTemporary whenNoTemporary) {
  const std::optional<mode_t> mode = modeForReplacement(path);
  if (!mode) return FileStep::Open;
  removeStaleTemporaries(path);
  // Beside the target, on the same file system, so that the rename is one atomic step.
  std::optional<TemporaryFile> temporary;
  if (!injectedFailure(fault, FileStep::Open)) temporary.emplace(path);
  if (!temporary || !temporary->opened()) {
    if (whenNoTemporary == WhenNoTemporary::RewriteInPlace) return rewriteInPlace(path, bytes, fault);
    return FileStep::Open;
  }
  ::fchmod(temporary->descriptor(), *mode);

  if (!writeOrFail(temporary->descriptor(), bytes, fault)) return FileStep::Write;
  if (injectedFailure(fault, FileStep::Sync) || ::fsync(temporary->descriptor()) != 0) return FileStep::Sync;
  if (!temporary->closeFile() || injectedFailure(fault, FileStep::Close)) return FileStep::Close;
  if (injectedFailure(fault, FileStep::Rename) ||
      ::rename(temporary->name().c_str(), path.c_str()) != 0) {
    return FileStep::Rename;
  }
  temporary->keep();
  syncDirectory(directoryOf(path));
  return FileStep::Done;
}

}  // namespace platform

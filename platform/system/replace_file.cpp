#include "platform/system/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {
namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A symbolic link stays a link: the file it leads to is the one replaced.
std::string fileBehindLinks(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t modeForNewFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself reaches the disk only with its directory.
void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : name_(target + ".XXXXXX") {
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
  }
  ~TemporaryFile() {
    closeFile();
    if (created_ && !kept_) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  bool closeFile() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }
  void keep() { kept_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

FileStep replaceFile(const std::string& path, std::string_view bytes, const FileFault& fault) {
  const std::string target = fileBehindLinks(path);
  const mode_t mode = modeForNewFile(target);
  if (injectedFailure(fault, FileStep::Open)) return FileStep::Open;
  // A file the user may not write is not replaced behind their back through its directory.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return FileStep::Open;
  // Beside the target, on the same file system, so that the rename is one atomic step.
  TemporaryFile temporary(target);
  if (!temporary.opened()) return FileStep::Open;
  ::fchmod(temporary.fd(), mode);

  if (injectedFailure(fault, FileStep::Write)) {
    writeAll(temporary.fd(), bytes.substr(0, bytes.size() / 2));
    return FileStep::Write;
  }
  if (!writeAll(temporary.fd(), bytes)) return FileStep::Write;
  if (injectedFailure(fault, FileStep::Sync) || ::fsync(temporary.fd()) != 0) return FileStep::Sync;
  if (!temporary.closeFile() || injectedFailure(fault, FileStep::Close)) return FileStep::Close;
  if (injectedFailure(fault, FileStep::Rename) ||
      ::rename(temporary.name().c_str(), target.c_str()) != 0) {
    return FileStep::Rename;
  }
  temporary.keep();
  syncDirectory(directoryOf(target));
  return FileStep::Done;
}

}  // namespace platform

#include "platform/system/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

constexpr char EndMark = 0x1A;

bool writeAllAt(int fd, std::string_view bytes, std::int64_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

}  // namespace

std::optional<RecordFile> RecordFile::open(const std::string& path, Mode mode, FileFault fault) {
  if (path.empty() || injectedFailure(fault, FileStep::Open)) return std::nullopt;
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | (mode == Mode::Overwrite ? O_TRUNC : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return std::nullopt;

  State state;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) state.size = info.st_size;
  state.position = state.size;
  char last = 0;
  if (state.size > 0 && ::pread(fd, &last, 1, static_cast<off_t>(state.size - 1)) == 1 &&
      last == EndMark) {
    state.position = state.size - 1;
    state.endMark = true;
  }
  return RecordFile(fd, state, std::move(fault));
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      opened_(other.opened_),
      fault_(std::move(other.fault_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    state_ = other.state_;
    opened_ = other.opened_;
    fault_ = std::move(other.fault_);
  }
  return *this;
}

RecordFile::~RecordFile() { release(); }

void RecordFile::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RecordFile::write(std::string_view record) {
  if (fd_ < 0) return false;
  const State before = state_;
  bool written = false;
  if (injectedFailure(fault_, FileStep::Write)) {
    writeAllAt(fd_, record.substr(0, record.size() / 2), state_.position);
  } else {
    written = writeAllAt(fd_, record, state_.position);
  }
  if (!written) {
    restore(before);
    return false;
  }
  const auto length = static_cast<std::int64_t>(record.size());
  if (length > 0) {
    state_.position += length;
    if (state_.position > state_.size) state_.size = state_.position;
    state_.endMark = false;
  }
  return true;
}

bool RecordFile::close() {
  if (fd_ < 0) return false;
  if (injectedFailure(fault_, FileStep::Sync) || ::fsync(fd_) != 0 ||
      injectedFailure(fault_, FileStep::Close)) {
    restore(opened_);
    release();
    return false;
  }
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0;
}

// Cuts the file back to the length it had and puts the overwritten Ctrl-Z back in its place.
void RecordFile::restore(const State& state) {
  if (::ftruncate(fd_, static_cast<off_t>(state.size)) == 0 && state.endMark) {
    writeAllAt(fd_, std::string_view(&EndMark, 1), state.position);
  }
  state_ = state;
}

}  // namespace platform

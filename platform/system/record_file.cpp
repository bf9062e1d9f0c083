#include "platform/system/record_file.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

constexpr char EndMarkByte = 0x1A;

// The file's last byte when it is size long; none when it is empty or cannot be read.
std::optional<char> lastByte(int fd, std::int64_t size) {
  char last = 0;
  if (size <= 0 || ::pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1) return std::nullopt;
  return last;
}

bool endsInMark(int fd, std::int64_t size) { return lastByte(fd, size) == EndMarkByte; }

// One write(2), not writeAll: the record must land whole after whatever another writer appended,
// and the rest of a short write would land after theirs. A retry after an interruption is safe
// only because nothing was written then.
ssize_t writeOnce(int fd, std::string_view bytes) {
  for (;;) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0 || errno != EINTR) return n;
  }
}

// A record starts a line of its own, whatever the file ends in: a writer killed part-way through
// a record (SIGKILL can cut a write where it crosses a page) or a last line typed without its line
// end would otherwise have the record run on from it, and spoil a second line besides its own.
std::string_view lineEndBefore(int fd, std::int64_t size, std::string_view record) {
  const std::optional<char> last = lastByte(fd, size);
  if (!last || *last == '\n') return {};
  if (*last == '\r') return "\n";
  return record.starts_with('\n') || record.starts_with("\r\n") ? std::string_view() : "\r\n";
}

// Our writers take turns at a file's end, a record each. The line end before a record is decided
// on the file's last byte, and another writer's record half-way through its write(2), which the
// kernel copies page by page, would look like a cut one. A writer stopped while it has the turn
// must not stall the others: after a short wait the record goes without it, and the worst that can
// come of that is an empty line.
class WritersTurn {
 public:
  explicit WritersTurn(int fd) : fd_(fd) {
    for (int tries = 0; tries < 100; ++tries) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      ::usleep(1000);
    }
  }
  ~WritersTurn() {
    if (held_) ::flock(fd_, LOCK_UN);
  }
  WritersTurn(const WritersTurn&) = delete;
  WritersTurn& operator=(const WritersTurn&) = delete;

 private:
  int fd_;
  bool held_ = false;
};

}  // namespace

std::optional<RecordFile> RecordFile::open(const std::string& path, Mode mode, FileFault fault, Start start) {
  if (path.empty() || injectedFailure(fault, FileStep::Open)) return std::nullopt;
  auto file = WritableFile::open(
      path, {.append = true, .empty = mode == Mode::Overwrite, .mayCreate = true, .alsoRead = true});
  if (!file) return std::nullopt;
  const std::int64_t size = file->size();
  const bool dosEnd = mode != Mode::Extend && endsInMark(file->descriptor(), size);
  const std::int64_t endMarkSize = dosEnd ? size : -1;
  return RecordFile(std::move(*file), endMarkSize, std::move(fault), start);
}

RecordFile::RecordFile(WritableFile file, std::int64_t endMarkSize, FileFault fault, Start start)
    : file_(std::move(file)),
      fault_(std::move(fault)),
      start_(start),
      endMark_(endMarkSize >= 0 ? EndMark::Pending : EndMark::None),
      endMarkSize_(endMarkSize) {}

bool RecordFile::write(std::string_view record) {
  const int fd = file_.descriptor();
  if (fd < 0) return false;
  if (record.empty()) return true;
  const WritersTurn turn(fd);
  cutEndMark();
  const std::string_view lineEnd = start_ == Start::OwnLine ? lineEndBefore(fd, file_.size(), record) : "";
  std::string joined;
  if (!lineEnd.empty()) joined.append(lineEnd).append(record);
  const std::string_view bytes = lineEnd.empty() ? record : std::string_view(joined);
  const bool failing = injectedFailure(fault_, FileStep::Write);
  const ssize_t n = writeOnce(fd, failing ? bytes.substr(0, bytes.size() / 2) : bytes);
  // With O_APPEND the position is now the end of what this write put there, whatever others did.
  const std::int64_t end = ::lseek(fd, 0, SEEK_CUR);
  if (!failing && n == static_cast<ssize_t>(bytes.size()) && end >= n) {
    noteOwnRecord(end - n, end);
    return true;
  }
  if (n > 0 && end >= n) takeBack(end - n, end);
  putBackEndMark();
  return false;
}

bool RecordFile::close() {
  if (file_.descriptor() < 0) return false;
  if (injectedFailure(fault_, FileStep::Sync) || ::fsync(file_.descriptor()) != 0 ||
      injectedFailure(fault_, FileStep::Close)) {
    if (ownContiguous_ && ownStart_ >= 0) {
      takeBack(ownStart_, ownEnd_);
      if (firstRecordReplacedMark_) {
        endMark_ = EndMark::Cut;
        putBackEndMark();
      }
    }
    file_.close();
    return false;
  }
  return file_.close();
}

// The Ctrl-Z is cut only while the file is still exactly as it was seen at the open: once another
// writer has appended, it no longer ends the file and stays where it is.
void RecordFile::cutEndMark() {
  if (endMark_ != EndMark::Pending) return;
  const int fd = file_.descriptor();
  endMark_ = EndMark::None;
  if (file_.size() == endMarkSize_ && endsInMark(fd, endMarkSize_) &&
      ::ftruncate(fd, static_cast<off_t>(endMarkSize_ - 1)) == 0) {
    endMark_ = EndMark::Cut;
  }
}

// After a record that replaced the Ctrl-Z was taken back, and only when nothing came after it.
void RecordFile::putBackEndMark() {
  if (endMark_ != EndMark::Cut) return;
  endMark_ = EndMark::None;
  if (file_.size() == endMarkSize_ - 1 && writeOnce(file_.descriptor(), std::string_view(&EndMarkByte, 1)) == 1) {
    endMark_ = EndMark::Pending;
  }
}

// Cuts the file back to start when it still ends at end, that is when no other writer has
// appended after the bytes being taken back.
void RecordFile::takeBack(std::int64_t start, std::int64_t end) {
  if (file_.size() == end) ::ftruncate(file_.descriptor(), static_cast<off_t>(start));
}

void RecordFile::noteOwnRecord(std::int64_t start, std::int64_t end) {
  if (ownStart_ < 0) {
    ownStart_ = start;
    firstRecordReplacedMark_ = endMark_ == EndMark::Cut;
  } else if (start != ownEnd_) {
    ownContiguous_ = false;
  }
  ownEnd_ = end;
  endMark_ = EndMark::None;
}

}  // namespace platform

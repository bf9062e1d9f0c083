/*
 * Serves question lines out of a buffer refilled from the source that the opener returned. A name
 * that is not blank replaces the source first; the loop then takes pieces until a line feed, a
 * full line or the end. Source and buffer position carry over between calls, so each line starts
 * where the last stopped.
 */
#include "examiner/question_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "examiner/quiz_text.h"
#include "platform/system/host_path.h"
#include "platform/system/input_file.h"

namespace examiner {
namespace {

class HostFile final : public ByteSource {
 public:
  explicit HostFile(platform::InputFile file) : file_(std::move(file)) {}
  std::ptrdiff_t read(std::span<char> buffer) override { return file_.read(buffer); }

 private:
  platform::InputFile file_;
};

}  // namespace

std::unique_ptr<ByteSource> openHostFile(const std::string& name) {
  std::optional<platform::InputFile> file = platform::InputFile::open(platform::resolvePath(name));
  if (!file) return nullptr;
  return std::make_unique<HostFile>(std::move(*file));
}

QuestionReader::QuestionReader(SourceOpener opener) : opener_(std::move(opener)) {}

bool QuestionReader::fillBuffer() {
  if (position_ < length_) return true;
  const std::ptrdiff_t n = source_->read(buffer_);
  // An error counts as the end of the file. The positions stay equal, so the next call asks the
  // source again.
  if (n <= 0) return false;
  length_ = static_cast<std::size_t>(n);
  position_ = 0;
  return true;
}

std::string QuestionReader::readQuestionLine(std::string_view name) {
  std::string line;
  readQuestionLine(line, name);
  return line;
}

void QuestionReader::readQuestionLine(std::string& line, std::string_view name) {
  if (!name.empty() && name.find_first_not_of(' ') != std::string_view::npos) {
    source_ = opener_(std::string(name));
    // Without this, unread bytes of the previous file would be served as the start of the new one.
    position_ = length_ = 0;
    endOfFile_ = false;
  }
  line.clear();
  if (!source_) {
    endOfFile_ = true;
    return;
  }
  // A line feed right after a full line stays unread, so the next call returns an empty line for
  // it.
  while (line.size() < TextLength) {
    if (!fillBuffer()) {
      endOfFile_ = true;
      break;
    }
    // The bytes up to the next line end or carriage return are taken as one piece, as far as
    // the line has room.
    const std::string_view held(buffer_.data() + position_, std::min(length_ - position_, TextLength - line.size()));
    const std::size_t plain = std::min(std::min(held.find('\n'), held.find('\r')), held.size());
    line.append(held.substr(0, plain));
    position_ += plain;
    if (plain == held.size()) continue;
    // A line feed ends the line; a carriage return is dropped.
    if (buffer_[position_++] == '\n') break;
  }
}

}  // namespace examiner

#include "examiner/question_reader.h"

#include <optional>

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

int QuestionReader::nextByte() {
  if (position_ == length_) {
    const std::ptrdiff_t n = source_->read(buffer_);
    if (n <= 0) return -1;
    length_ = static_cast<std::size_t>(n);
    position_ = 0;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

std::string QuestionReader::readQuestionLine(std::string_view name) {
  if (name.find_first_not_of(' ') != std::string_view::npos) {
    source_ = opener_(std::string(name));
    position_ = length_ = 0;
    endOfFile_ = false;
  }
  std::string line;
  if (!source_) {
    endOfFile_ = true;
    return line;
  }
  while (line.size() < TextLength) {
    const int byte = nextByte();
    if (byte < 0) {
      endOfFile_ = true;
      break;
    }
    if (byte == '\n') break;
    if (byte != '\r') line += static_cast<char>(byte);
  }
  return line;
}

}  // namespace examiner

// Reading the question file line by line: carriage returns dropped wherever they are, a line feed
// ends a line, and a line ends after 127 characters in any case, the next byte starting the next
// line. Past the end, and when no file could be opened, every line is empty.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace examiner {

// Where the bytes of a question file come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to buffer.size() bytes; 0 at the end, negative on an error.
  virtual std::ptrdiff_t read(std::span<char> buffer) = 0;
};

// Opens a question file by name; null when it cannot be opened.
using SourceOpener = std::function<std::unique_ptr<ByteSource>(const std::string& name)>;

// Opens a file of the host, its name looked up without regard to letter case when it does not
// exist as written.
std::unique_ptr<ByteSource> openHostFile(const std::string& name);

class QuestionReader {
 public:
  explicit QuestionReader(SourceOpener opener = openHostFile);

  // With a name that is not blank, first closes the open file and opens that one (a name that
  // cannot be opened leaves no file open). Then reads the next line.
  std::string readQuestionLine(std::string_view name = {});
  // The same, into line, whose room is kept for the next line read into it.
  void readQuestionLine(std::string& line, std::string_view name = {});
  // True once a read has found the end of the file, or no file was open.
  bool endOfFile() const { return endOfFile_; }

 private:
  // Makes sure the buffer holds an unread byte of the open file; false at its end or on an error.
  bool fillBuffer();

  SourceOpener opener_;
  std::unique_ptr<ByteSource> source_;
  std::array<char, 4096> buffer_{};
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool endOfFile_ = false;
};

}  // namespace examiner

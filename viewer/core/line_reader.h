// Turns the bytes of a PC text file into display lines: tabs to the next multiple of 8, a line
// wider than the width broken after its last space (the word after it starting the next line),
// CR LF, lone CR and lone LF kept at the end of their line, and Ctrl-Z or the end of the file
// ending the line; Ctrl-Z on an empty line ends the text.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "viewer/core/line_store.h"

namespace viewer {

class LineReader {
 public:
  // Reads up to buffer.size() bytes; returns the count, 0 at the end, -1 on an error.
  using Source = std::function<std::ptrdiff_t(std::span<char>)>;

  explicit LineReader(Source source, int width = WrapWidth);

  // Writes the next display line into out (room for width + 2 bytes): its characters, then its
  // line end. Returns false when the text has no more lines.
  bool next(char* out, int& length, int& stored);
  // Forgets the word carried over from the last line, as at the start of a new file.
  void reset() { carried_ = 0; }
  // True when the source reported an error; the lines read so far stand.
  bool failed() const { return failed_; }

 private:
  bool refill();
  int finishFull(char* out, int count);

  Source source_;
  int width_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  std::array<char, WrapWidth> carry_{};
  int carried_ = 0;
};

}  // namespace viewer

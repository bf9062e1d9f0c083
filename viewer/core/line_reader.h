// Turns the bytes of a PC text file into display lines: tabs to the next multiple of 8, a line
// wider than the width broken after its last space (the word after it starting the next line),
// CR LF, lone CR and lone LF kept at the end of their line, and Ctrl-Z or the end of the file
// ending the line; Ctrl-Z on an empty line ends the text.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "viewer/core/line_store.h"
#include "viewer/core/text_encoding.h"

namespace viewer {

// Reads up to buffer.size() bytes; returns the count, 0 at the end, -1 on an error.
using ByteSource = std::function<std::ptrdiff_t(std::span<char>)>;

// Input bytes one display line can need: a full line, its CR LF, and the byte after a full line.
inline constexpr std::size_t LineLookahead = WrapWidth + 2;

// Where the next display line ends in the input.
struct LineCut {
  bool endOfText = false;
  std::size_t consumed = 0;  // input bytes used up; a word carried to the next line is not
  int length = 0;
  int stored = 0;
  bool expanded = false;     // the line held a tab: its text is in the expansion buffer
};

// Cuts the next display line from the bytes at input, of which at least LineLookahead are there
// unless the input ends at end. A line holding a tab is written, expanded, to expansion (room for
// width + 2 bytes); any other line is the first `stored` input bytes as they are. A word carried
// over to the next line stays in the input, so the next cut starts with it.
LineCut cutDisplayLine(const char* input, const char* end, int width, char* expansion);

// The display lines of a whole source, appended to lines; the store keeps its own copy of the
// bytes. sizeHint, the expected size of the source, lets a document of that size go into one block
// and keeps the store of a small one small. A UTF-8 text (text_encoding.h) is stored as the CP437
// bytes shown for it, and encoding, when given, tells which it was. False when the source failed;
// the lines read until then stand.
bool readTextLines(const ByteSource& source, LineStore& lines, std::size_t sizeHint = 0,
                   TextEncoding* encoding = nullptr);

// How far cutting a stretch of text went: where the next line starts, and whether a Ctrl-Z ended
// the text there.
struct CutProgress {
  const char* next = nullptr;
  bool textEnded = false;
};

// Cuts display lines into run from the bytes at [begin, end), which lie in the latest source block
// of the store that run is for, begin just after a line end or at the start of the text. When more
// bytes will follow end, it stops before the lines that they could still change; otherwise it cuts
// to the end.
CutProgress cutTextLines(const char* begin, const char* end, bool more, LineRun& run);

// One display line at a time, for readers that stop before the end of their text.
class LineReader {
 public:
  // chunk: how much it reads at a time; a reader of short texts wants a small one.
  explicit LineReader(ByteSource source, int width = WrapWidth, std::size_t chunk = 1 << 16);

  // The next display line's stored bytes (its characters, then its line end), valid until the
  // next call. Returns false when the text has no more lines.
  bool next(std::string_view& line);
  // True when the source reported an error; the lines read so far stand.
  bool failed() const { return failed_; }

 private:
  bool refill();

  ByteSource source_;
  int width_;
  std::size_t chunk_;
  std::vector<char> buffer_;
  std::array<char, MaxStoredBytes> expansion_{};
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace viewer

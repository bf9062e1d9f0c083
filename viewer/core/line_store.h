// The display lines of one document, held compactly: the text of all lines in large blocks and one
// 64-bit word a line (where its text starts and how many bytes it keeps). A 200 MB document costs
// little more than its own size, and a line is found by its number without walking a list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace viewer {

inline constexpr int WrapWidth = 80;
inline constexpr int TabWidth = 8;
// A display line with its kept line end never needs more than this.
inline constexpr int MaxStoredBytes = WrapWidth + 2;

// One display line. text holds the `stored` bytes: the `length` displayed characters, then the
// line end exactly as it stood in the file (CR LF, CR, LF, or nothing for a wrapped line).
struct TextLine {
  std::int32_t index = -1;
  int length = 0;
  int stored = 0;
  std::string_view text;

  // The byte at column, as an unsigned value; 0 past the stored bytes, as after a NUL terminator.
  int at(int column) const {
    return column >= 0 && column < stored ? static_cast<unsigned char>(text[column]) : 0;
  }
};

class LineStore {
 public:
  std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  TextLine line(std::int32_t index) const;

  // Room for one more line of up to MaxStoredBytes bytes; commitLine keeps the first `stored`.
  char* reserveLine();
  void commitLine(int stored);
  void append(std::string_view bytes);

  std::size_t memoryUsed() const;

 private:
  // Blocks grow from small to large, so a short document stays small and a long one makes few.
  static constexpr int BlockShift = 20;
  static constexpr std::size_t FirstBlockSize = 4096;
  static constexpr std::size_t MaxBlockSize = std::size_t{1} << BlockShift;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockSize_ = 0;  // capacity of the last block
  std::size_t used_ = 0;       // bytes used in the last block
  std::size_t allocated_ = 0;
  // Per line: ((block << BlockShift | offset in block) << 8) | stored.
  std::vector<std::uint64_t> entries_;
};

}  // namespace viewer

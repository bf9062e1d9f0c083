// The display lines of one document, held compactly: the text of all lines in large blocks and one
// 64-bit word a line (where its text starts and how many bytes it keeps). Most lines are slices of
// the file's own bytes, read straight into the blocks; only a line whose tabs were expanded has a
// copy of its own. The blocks are the store's own copy of the file, so what the reader shows never
// changes when the file does. A 200 MB document costs little more than its own size, and a line is
// found by its number without walking a list.
// The words are kept by chunks of 4096 lines. A chunk whose lines follow one another in one block,
// all with the same stored count (a run of empty lines, a long line wrapped into full lines), is
// told by its first word alone: fifty million empty lines cost no more than their own bytes.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/system/large_block.h"
#include "viewer/core/parallel_pieces.h"

namespace viewer {

inline constexpr int WrapWidth = 80;
inline constexpr int TabWidth = 8;
// A display line with its kept line end never needs more than this.
inline constexpr int MaxStoredBytes = WrapWidth + 2;
// Bytes past the end of every block that a 16-byte vector load may touch.
inline constexpr std::size_t BlockSlack = 16;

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

class LineRun;

// The words of the lines, one a line, in small pages: several threads fill a large table side by
// side, each from where its lines go, and a huge page a thread would take far more than is filled.
// A run's lines, told in bytes (LineRun), are in small pages too.
using LineWords = std::vector<std::uint64_t, platform::LargeTableAllocator<std::uint64_t, false>>;
using PieceBytes = std::vector<std::uint8_t, platform::LargeTableAllocator<std::uint8_t, false>>;

class LineStore {
 public:
  // Lines are numbered in 32 bits: a store never holds more than MaxLines.
  static constexpr std::int64_t MaxLines = INT32_MAX;
  std::int32_t count() const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(chunks_.size()) * ChunkLines + tailCount_);
  }
  bool empty() const { return count() == 0; }
  TextLine line(std::int32_t index) const;

  // Lines whose bytes lie one after another in one block, with no byte between them: a search
  // scans them as one stretch.
  struct Stretch {
    const char* bytes = nullptr;
    std::size_t size = 0;
    std::int32_t first = 0;
    std::int32_t count = 0;
  };
  // The longest stretch of lines of index's chunk that starts at line index and stays before line
  // end (index < end <= count()).
  Stretch stretchFrom(std::int32_t index, std::int32_t end) const;
  // The longest stretch of lines of index's chunk that ends at line index and starts at or after
  // line first (first <= index).
  Stretch stretchTo(std::int32_t index, std::int32_t first) const;

  // Room for about this many lines without moving the table; pages never touched cost nothing.
  // With hugePages, for a table that one thread fills, the room comes in huge pages where it is
  // large, which cost a page fault for 2 MB instead of one for 4 KB.
  void reserve(std::size_t lines, bool hugePages = false);

  // A copy of bytes (at most MaxStoredBytes) as the next line. Throws std::bad_alloc when there is
  // no memory for it, or when the store holds MaxLines already.
  void append(std::string_view bytes);

  // A new block of capacity bytes for source text, which later lines may be slices of. The block
  // has BlockSlack more bytes after it, so a vector scan may read past its last byte. Throws
  // std::bad_alloc when there is no memory for it.
  char* beginSourceBlock(std::size_t capacity);
  // The next line is the stored bytes at text, which lie in the latest source. Throws as append.
  void appendSlice(const char* text, int stored) { push(sliceWord(sourceBase_, sourceFirstBlock_, text, stored)); }

  // The lines of runs (at most as many as crew has pieces), after the lines there are, in their
  // order, each run left empty. When the lines there are fill whole chunks, the crew's piece k
  // writes the words of run k straight where they go, after a first pass has told which chunks
  // are uniform; otherwise the runs are appended one after another. Throws as append.
  void appendRuns(std::span<LineRun* const> runs, PieceCrew& crew);

 private:
  friend class LineRun;
  static constexpr int BlockShift = 32;
  // A large source block is addressed through windows of this size, so that an offset fits 32 bits.
  static constexpr int WindowShift = 30;
  static constexpr std::uint64_t WindowSize = std::uint64_t{1} << WindowShift;

  static constexpr int ChunkShift = 12;
  static constexpr std::int32_t ChunkLines = std::int32_t{1} << ChunkShift;
  // A full chunk: the word of its first line, and where its words start in entries_, or Uniform
  // when the first word tells them all.
  struct Chunk {
    std::uint64_t first;
    std::uint64_t entriesAt;
  };
  static constexpr std::uint64_t Uniform = ~std::uint64_t{0};

  // The word of a line whose stored bytes are at text, in the source block that starts at base and
  // is addressed from its window firstBlock on.
  static std::uint64_t sliceWord(const char* base, std::uint32_t firstBlock, const char* text, int stored) {
    const auto delta = static_cast<std::uint64_t>(text - base);
    const std::uint64_t block = firstBlock + (delta >> WindowShift);
    return (block << BlockShift | (delta & (WindowSize - 1))) << 8 | static_cast<std::uint64_t>(stored);
  }

  // The word of line index among its chunk's words, or nullptr when the chunk is uniform.
  const std::uint64_t* wordOf(std::int32_t index) const;
  // Where the text of the line of word starts.
  const char* textOf(std::uint64_t word) const;
  // The word of the line after the line of word, in the same block with the same stored count:
  // lines told by such words make a uniform chunk.
  static std::uint64_t following(std::uint64_t word) { return word + ((word & 0xFF) << 8); }
  // The store's word for a run's word, whose run's first block of copies is the store's block
  // firstCopy.
  static std::uint64_t joinedWord(std::uint64_t word, std::uint64_t firstCopy);
  // Whether the line of word next starts where the line of word previous ends.
  static bool follows(std::uint64_t previous, std::uint64_t next) {
    return next >> 8 == (previous >> 8) + (previous & 0xFF);
  }
  // Gives the blocks of copies of each run to the store, and returns for each run the number of
  // its first block there.
  std::vector<std::uint64_t> adoptCopies(std::span<LineRun* const> runs);
  // Most lines neither start nor end a chunk and find room in the table; nor can the count reach
  // MaxLines before a chunk's last line. Those take the short way.
  void push(std::uint64_t entry) {
    if (tailCount_ > 0 && tailCount_ < ChunkLines - 1 && entries_.size() < entries_.capacity()) {
      tailUniform_ = tailUniform_ && entry == following(entries_.back());
      entries_.push_back(entry);
      ++tailCount_;
    } else {
      pushAtChunkEdge(entry);
    }
  }
  void pushAtChunkEdge(std::uint64_t entry);
  void closeChunk();
  void newCopyBlock();
  std::uint32_t addBase(const char* base);

  // Where each block's text starts (a large block has one base a window); the blocks themselves
  // are in owned_ or large_.
  std::vector<const char*> bases_;
  std::vector<std::unique_ptr<char[]>> owned_;
  std::vector<std::unique_ptr<platform::LargeBlock>> large_;
  const char* sourceBase_ = nullptr;
  std::uint32_t sourceFirstBlock_ = 0;
  // The block that copies go to, and how much of it is used.
  std::uint32_t copyBlock_ = 0;
  char* copyBase_ = nullptr;
  std::size_t copyCapacity_ = 0;
  std::size_t copyUsed_ = 0;
  std::vector<Chunk> chunks_;
  // Per line: ((block << 32 | offset in block) << 8) | stored. The words of the chunks that are
  // not uniform, then those of the chunk being filled (tailCount_ of them).
  LineWords entries_;
  std::int32_t tailCount_ = 0;
  bool tailUniform_ = true;
};

// Lines made apart from their store, by one of several threads that cut a source block side by
// side, each its own stretch of it: slices of the store's latest source block, and copies in blocks
// of the run's own, which the store takes over when the run is joined to it.
class LineRun {
 public:
  // A run over the latest source block of store; the store must not begin another before the run
  // is joined to it.
  explicit LineRun(const LineStore& store)
      : sourceBase_(store.sourceBase_), sourceFirstBlock_(store.sourceFirstBlock_) {}

  std::size_t count() const { return lines_; }
  // Room for about this many lines; pages never touched cost nothing.
  void reserve(std::size_t lines) { bytes_.reserve(2 * lines); }
  void appendSlice(const char* text, int stored) {
    add(LineStore::sliceWord(sourceBase_, sourceFirstBlock_, text, stored));
  }
  // A copy of bytes (at most MaxStoredBytes) as the next line.
  void append(std::string_view bytes);

 private:
  friend class LineStore;
  // Marks, in a word's block number, a block of the run's own, numbered among them.
  static constexpr std::uint64_t OwnBlock = std::uint64_t{1} << 23;
  // The lines are told in bytes: a line that starts where the line before it ends is its stored
  // count alone, in one byte; any other line is WordFollows and its word, in eight more; and
  // RepeatsFollow, then a count in eight bytes, stands for as many lines, each the one after the
  // line before with the same stored count, so that fifty million empty lines take nine bytes. A
  // piece's lines mostly follow one another, so its table takes about a byte a line, an eighth of
  // the store's: it costs few page faults, and can be kept whole while it is joined. No stored
  // count comes near either mark.
  static constexpr std::uint8_t WordFollows = 0xFF;
  static constexpr std::uint8_t RepeatsFollow = 0xFE;
  static_assert(MaxStoredBytes < RepeatsFollow);
  // From this many like lines on, a count is shorter than their bytes.
  static constexpr std::uint64_t FewestCounted = 9;

  // Where the line after the line of word starts, with stored as its stored count.
  static std::uint64_t startingAfter(std::uint64_t word, std::uint64_t stored) {
    return ((word >> 8) + (word & 0xFF)) << 8 | stored;
  }

  // Calls visit with the word of every line, in order, once the run is settled.
  template <class Visit>
  void forEachWord(Visit visit) const {
    const std::uint8_t* at = bytes_.data();
    const std::uint8_t* const end = at + bytes_.size();
    std::uint64_t previous = 0;
    while (at < end) {
      const std::uint8_t mark = *at++;
      if (mark == WordFollows) {
        std::memcpy(&previous, at, sizeof previous);
        at += sizeof previous;
        visit(previous);
      } else if (mark == RepeatsFollow) {
        std::uint64_t n = 0;
        std::memcpy(&n, at, sizeof n);
        at += sizeof n;
        for (; n > 0; --n) {
          previous = LineStore::following(previous);
          visit(previous);
        }
      } else {
        previous = startingAfter(previous, mark);
        visit(previous);
      }
    }
  }
  void add(std::uint64_t word) {
    const bool first = lines_++ == 0;
    if (!first && word == LineStore::following(last_)) {
      last_ = word;
      ++repeats_;
      return;
    }
    settle();
    if (!first && word == startingAfter(last_, word & 0xFF)) {
      bytes_.push_back(static_cast<std::uint8_t>(word & 0xFF));
    } else {
      putEight(WordFollows, word);
    }
    last_ = word;
  }
  // Writes down the lines that follow the last word written.
  void settle() {
    if (repeats_ >= FewestCounted) {
      putEight(RepeatsFollow, repeats_);
    } else {
      bytes_.insert(bytes_.end(), static_cast<std::size_t>(repeats_), static_cast<std::uint8_t>(last_ & 0xFF));
    }
    repeats_ = 0;
  }
  void putEight(std::uint8_t mark, std::uint64_t value) {
    std::uint8_t bytes[1 + sizeof value];
    bytes[0] = mark;
    std::memcpy(bytes + 1, &value, sizeof value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof bytes);
  }

  const char* sourceBase_;
  std::uint32_t sourceFirstBlock_;
  // In small pages: a piece reserves room for the most lines it may hold, and one that holds few
  // must not take a huge page for them.
  PieceBytes bytes_;
  std::uint64_t last_ = 0;
  std::uint64_t repeats_ = 0;
  std::size_t lines_ = 0;
  std::vector<std::unique_ptr<char[]>> copies_;
  std::size_t copyCapacity_ = 0;
  std::size_t copyUsed_ = 0;
};

}  // namespace viewer

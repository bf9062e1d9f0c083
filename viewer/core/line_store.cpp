#include "viewer/core/line_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace viewer {
namespace {

constexpr std::size_t FirstCopyBlock = 4096;
constexpr std::size_t LargestCopyBlock = std::size_t{1} << 20;
// Source blocks from this size on come from the platform's large blocks.
constexpr std::size_t LargeSourceBlock = std::size_t{4} << 20;

// The size of the next block that copies go to, after one of capacity bytes (0 before the first).
std::size_t nextCopyCapacity(std::size_t capacity) {
  return capacity == 0 ? FirstCopyBlock : std::min(2 * capacity, LargestCopyBlock);
}

}  // namespace

TextLine LineStore::line(std::int32_t index) const {
  if (index < 0 || index >= count()) return {};
  const auto chunk = static_cast<std::size_t>(index >> ChunkShift);
  const auto inChunk = static_cast<std::uint64_t>(index & (ChunkLines - 1));
  std::uint64_t entry = 0;
  std::uint64_t step = 0;  // bytes from the entry's text to the line's
  if (chunk < chunks_.size()) {
    const Chunk& full = chunks_[chunk];
    entry = full.first;
    if (full.entriesAt == Uniform) {
      step = inChunk * (entry & 0xFF);
    } else {
      entry = entries_[full.entriesAt + inChunk];
    }
  } else {
    entry = entries_[entries_.size() - static_cast<std::size_t>(tailCount_) + inChunk];
  }
  const std::uint64_t place = entry >> 8;
  const int stored = static_cast<int>(entry & 0xFF);
  // A uniform chunk lies in one window of one block: its lines' words differ by the step alone.
  const char* text = bases_[place >> BlockShift] + (place & 0xFFFFFFFFu) + step;

  // The line end is not a displayed column; CR and LF never occur inside a line, only at its end.
  int length = stored;
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > 0 && text[length - 1] == '\r') --length;
  return TextLine{index, length, stored, std::string_view(text, static_cast<std::size_t>(stored))};
}

const std::uint64_t* LineStore::wordOf(std::int32_t index) const {
  const auto chunk = static_cast<std::size_t>(index >> ChunkShift);
  const auto inChunk = static_cast<std::size_t>(index & (ChunkLines - 1));
  if (chunk < chunks_.size()) {
    const Chunk& full = chunks_[chunk];
    return full.entriesAt == Uniform ? nullptr : &entries_[full.entriesAt + inChunk];
  }
  return &entries_[entries_.size() - static_cast<std::size_t>(tailCount_) + inChunk];
}

const char* LineStore::textOf(std::uint64_t word) const {
  const std::uint64_t place = word >> 8;
  return bases_[place >> BlockShift] + (place & 0xFFFFFFFFu);
}

LineStore::Stretch LineStore::stretchFrom(std::int32_t index, std::int32_t end) const {
  const std::int32_t chunkEnd = std::min((index | (ChunkLines - 1)) + 1, std::min(end, count()));
  const std::uint64_t* word = wordOf(index);
  if (word == nullptr) {  // a uniform chunk: its lines all follow one another, of one length
    const TextLine first = line(index);
    const std::int32_t count = chunkEnd - index;
    return {first.text.data(), static_cast<std::size_t>(first.stored) * static_cast<std::size_t>(count), index, count};
  }
  // Lines that follow one another lie in one window, so the first and the last tell the size.
  const std::uint64_t* last = word;
  for (const std::uint64_t* end = word + (chunkEnd - index); last + 1 < end && follows(last[0], last[1]);) ++last;
  return {textOf(*word), (*last >> 8) - (*word >> 8) + (*last & 0xFF), index, static_cast<std::int32_t>(last - word + 1)};
}

LineStore::Stretch LineStore::stretchTo(std::int32_t index, std::int32_t first) const {
  const std::int32_t chunkStart = std::max(index & ~(ChunkLines - 1), first);
  const std::uint64_t* word = wordOf(index);
  if (word == nullptr) {
    const TextLine first = line(chunkStart);
    const std::int32_t count = index - chunkStart + 1;
    return {first.text.data(), static_cast<std::size_t>(first.stored) * static_cast<std::size_t>(count), chunkStart,
            count};
  }
  const std::uint64_t* top = word;
  for (const std::uint64_t* begin = word - (index - chunkStart); top > begin && follows(top[-1], top[0]);) --top;
  const auto count = static_cast<std::int32_t>(word - top + 1);
  return {textOf(*top), (*word >> 8) - (*top >> 8) + (*word & 0xFF), index - count + 1, count};
}

void LineStore::push(std::uint64_t entry) {
  if (count() >= MaxLines) throw std::bad_alloc();
  if (tailCount_ == 0) {
    tailUniform_ = true;
  } else {
    // The line after the previous one, in the same block and with the same stored count.
    const std::uint64_t previous = entries_.back();
    tailUniform_ = tailUniform_ && entry == previous + ((previous & 0xFF) << 8);
  }
  entries_.push_back(entry);
  if (++tailCount_ == ChunkLines) closeChunk();
}

void LineStore::closeChunk() {
  const std::size_t start = entries_.size() - static_cast<std::size_t>(ChunkLines);
  if (tailUniform_) {
    chunks_.push_back({entries_[start], Uniform});
    entries_.resize(start);
  } else {
    chunks_.push_back({entries_[start], start});
  }
  tailCount_ = 0;
}

void LineStore::append(std::string_view bytes) {
  const std::size_t stored = std::min<std::size_t>(bytes.size(), MaxStoredBytes);
  if (copyCapacity_ - copyUsed_ < stored) newCopyBlock();
  char* text = copyBase_ + copyUsed_;
  std::memcpy(text, bytes.data(), stored);
  push((std::uint64_t{copyBlock_} << BlockShift | copyUsed_) << 8 | stored);
  copyUsed_ += stored;
}

std::uint32_t LineStore::addBase(const char* base) {
  bases_.push_back(base);
  return static_cast<std::uint32_t>(bases_.size() - 1);
}

char* LineStore::beginSourceBlock(std::size_t capacity) {
  char* block = nullptr;
  if (capacity < LargeSourceBlock) {
    owned_.push_back(std::make_unique_for_overwrite<char[]>(capacity + BlockSlack));
    block = owned_.back().get();
  } else {
    auto large = platform::LargeBlock::allocate(capacity + BlockSlack);
    if (!large) throw std::bad_alloc();
    block = large->data();
    large_.push_back(std::move(large));
  }
  sourceBase_ = block;
  sourceFirstBlock_ = static_cast<std::uint32_t>(bases_.size());
  std::uint64_t window = 0;
  do {
    addBase(block + window);
    window += WindowSize;
  } while (window < capacity);
  return block;
}

void LineStore::newCopyBlock() {
  copyCapacity_ = nextCopyCapacity(copyCapacity_);
  owned_.push_back(std::make_unique_for_overwrite<char[]>(copyCapacity_));
  copyBase_ = owned_.back().get();
  copyBlock_ = addBase(copyBase_);
  copyUsed_ = 0;
}

void LineStore::appendRun(LineRun&& run) {
  run.settle();
  const std::uint64_t firstCopy = bases_.size();
  for (auto& copy : run.copies_) {
    addBase(copy.get());
    owned_.push_back(std::move(copy));
  }
  constexpr int WordBlockShift = BlockShift + 8;
  constexpr std::uint64_t PlaceInBlock = (std::uint64_t{1} << WordBlockShift) - 1;
  const auto joined = [firstCopy](std::uint64_t word) {
    const std::uint64_t block = word >> WordBlockShift;
    if (!(block & LineRun::OwnBlock)) return word;
    return (firstCopy + (block & ~LineRun::OwnBlock)) << WordBlockShift | (word & PlaceInBlock);
  };
  std::uint64_t previous = 0;
  for (const std::uint64_t word : run.words_) {
    if ((word & 0xFF) != LineRun::RepeatMark) {
      push(joined(word));
      previous = word;
      continue;
    }
    for (std::uint64_t n = word >> 8; n > 0; --n) {
      previous = LineRun::following(previous);
      push(joined(previous));
    }
  }
  run.copies_.clear();
  PieceWords().swap(run.words_);
  run.lines_ = 0;
}

void LineRun::append(std::string_view bytes) {
  const std::size_t stored = std::min<std::size_t>(bytes.size(), MaxStoredBytes);
  if (copyCapacity_ - copyUsed_ < stored) {
    copyCapacity_ = nextCopyCapacity(copyCapacity_);
    copies_.push_back(std::make_unique_for_overwrite<char[]>(copyCapacity_));
    copyUsed_ = 0;
  }
  std::memcpy(copies_.back().get() + copyUsed_, bytes.data(), stored);
  const std::uint64_t block = OwnBlock | (copies_.size() - 1);
  add((block << LineStore::BlockShift | copyUsed_) << 8 | stored);
  copyUsed_ += stored;
}

}  // namespace viewer

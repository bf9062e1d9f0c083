#include "viewer/core/line_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace viewer {
namespace {

constexpr std::size_t FirstCopyBlock = 512;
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

void LineStore::reserve(std::size_t lines, bool hugePages) {
  entries_.reserve(lines);
  const std::size_t bytes = entries_.capacity() * sizeof(std::uint64_t);
  if (hugePages && bytes >= LineWords::allocator_type::FromBytes) platform::adviseHugePages(entries_.data(), bytes);
}

void LineStore::pushAtChunkEdge(std::uint64_t entry) {
  if (count() >= MaxLines) throw std::bad_alloc();
  if (tailCount_ == 0) {
    tailUniform_ = true;
  } else {
    // The line after the previous one, in the same block and with the same stored count.
    const std::uint64_t previous = entries_.back();
    tailUniform_ = tailUniform_ && entry == following(previous);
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

namespace {

// What one run tells of one chunk its lines reach into: its first and last words there, and
// whether each of its lines there follows the one before.
struct ChunkPart {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  bool uniform = true;
};

}  // namespace

// A block of the run's own becomes the store's block of that number after firstCopy.
std::uint64_t LineStore::joinedWord(std::uint64_t word, std::uint64_t firstCopy) {
  constexpr int WordBlockShift = BlockShift + 8;
  constexpr std::uint64_t PlaceInBlock = (std::uint64_t{1} << WordBlockShift) - 1;
  const std::uint64_t block = word >> WordBlockShift;
  if (!(block & LineRun::OwnBlock)) return word;
  return (firstCopy + (block & ~LineRun::OwnBlock)) << WordBlockShift | (word & PlaceInBlock);
}

std::vector<std::uint64_t> LineStore::adoptCopies(std::span<LineRun* const> runs) {
  std::vector<std::uint64_t> firstCopies;
  firstCopies.reserve(runs.size());
  for (LineRun* run : runs) {
    run->settle();
    firstCopies.push_back(bases_.size());
    for (auto& copy : run->copies_) {
      addBase(copy.get());
      owned_.push_back(std::move(copy));
    }
    run->copies_.clear();
  }
  return firstCopies;
}

void LineStore::appendRuns(std::span<LineRun* const> runs, PieceCrew& crew) {
  const std::vector<std::uint64_t> firstCopies = adoptCopies(runs);
  const auto forget = [](LineRun& run) {
    PieceBytes().swap(run.bytes_);
    run.lines_ = 0;
  };
  if (tailCount_ != 0) {
    for (std::size_t k = 0; k < runs.size(); ++k) {
      runs[k]->forEachWord([&](std::uint64_t word) { push(joinedWord(word, firstCopies[k])); });
      forget(*runs[k]);
    }
    return;
  }

  // Where each run's lines start, and the chunks they fill.
  std::vector<std::int64_t> starts(runs.size() + 1, count());
  for (std::size_t k = 0; k < runs.size(); ++k) starts[k + 1] = starts[k] + static_cast<std::int64_t>(runs[k]->count());
  const std::int64_t total = starts.back();
  if (total > MaxLines) throw std::bad_alloc();
  const std::int64_t firstChunk = count() >> ChunkShift;
  const std::int64_t fullChunks = total >> ChunkShift;
  const std::size_t pieces = runs.size();

  // First pass, a thread a run: what each run tells of each chunk it reaches into.
  std::vector<std::vector<ChunkPart>> parts(pieces);
  crew.run(pieces, [&](std::size_t k) {
    if (starts[k + 1] == starts[k]) return;
    const std::int64_t runChunk = starts[k] >> ChunkShift;
    parts[k].resize(static_cast<std::size_t>(((starts[k + 1] - 1) >> ChunkShift) - runChunk + 1));
    std::int64_t line = starts[k];
    runs[k]->forEachWord([&](std::uint64_t raw) {
      const std::uint64_t word = joinedWord(raw, firstCopies[k]);
      ChunkPart& part = parts[k][static_cast<std::size_t>((line >> ChunkShift) - runChunk)];
      if ((line & (ChunkLines - 1)) == 0 || line == starts[k]) {
        part = {word, word, true};
      } else {
        part.uniform = part.uniform && word == following(part.last);
        part.last = word;
      }
      ++line;
    });
  });

  // Which chunks are uniform, and where the words of the others go.
  std::vector<Chunk> chunks;
  chunks.reserve(static_cast<std::size_t>(fullChunks - firstChunk));
  std::uint64_t nextEntry = entries_.size();
  bool tailUniform = true;
  std::int64_t chunk = -1;
  ChunkPart whole;
  const auto finish = [&] {
    if (chunk < 0) return;
    if (chunk < fullChunks) {
      chunks.push_back({whole.first, whole.uniform ? Uniform : nextEntry});
      if (!whole.uniform) nextEntry += ChunkLines;
    } else {
      tailUniform = whole.uniform;
    }
  };
  for (std::size_t k = 0; k < pieces; ++k) {
    if (parts[k].empty()) continue;
    const std::int64_t runChunk = starts[k] >> ChunkShift;
    for (std::size_t i = 0; i < parts[k].size(); ++i) {
      const ChunkPart& part = parts[k][i];
      if (runChunk + static_cast<std::int64_t>(i) == chunk) {
        whole.uniform = whole.uniform && part.uniform && part.first == following(whole.last);
        whole.last = part.last;
        continue;
      }
      finish();
      chunk = runChunk + static_cast<std::int64_t>(i);
      whole = part;
    }
  }
  finish();
  const auto tail = static_cast<std::int32_t>(total & (ChunkLines - 1));
  chunks_.reserve(chunks_.size() + chunks.size());
  entries_.resize(nextEntry + static_cast<std::uint64_t>(tail));
  chunks_.insert(chunks_.end(), chunks.begin(), chunks.end());
  tailCount_ = tail;
  tailUniform_ = tailUniform;

  // Second pass, a thread a run: each line's word where it goes, unless its chunk is uniform.
  const std::int64_t tailStart = fullChunks << ChunkShift;
  crew.run(pieces, [&](std::size_t k) {
    std::int64_t line = starts[k];
    runs[k]->forEachWord([&](std::uint64_t raw) {
      const std::int64_t at = line++;
      std::uint64_t place = 0;
      if (at < tailStart) {
        const std::uint64_t entriesAt = chunks_[static_cast<std::size_t>(at >> ChunkShift)].entriesAt;
        if (entriesAt == Uniform) return;
        place = entriesAt + static_cast<std::uint64_t>(at & (ChunkLines - 1));
      } else {
        place = nextEntry + static_cast<std::uint64_t>(at - tailStart);
      }
      entries_[place] = joinedWord(raw, firstCopies[k]);
    });
    forget(*runs[k]);
  });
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

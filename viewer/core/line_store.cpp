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

}  // namespace

TextLine LineStore::line(std::int32_t index) const {
  if (index < 0 || index >= count()) return {};
  const std::uint64_t entry = entries_[static_cast<std::size_t>(index)];
  const std::uint64_t place = entry >> 8;
  const int stored = static_cast<int>(entry & 0xFF);
  const char* text = bases_[place >> BlockShift] + (place & 0xFFFFFFFFu);

  // The line end is not a displayed column; CR and LF never occur inside a line, only at its end.
  int length = stored;
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > 0 && text[length - 1] == '\r') --length;
  return TextLine{index, length, stored, std::string_view(text, static_cast<std::size_t>(stored))};
}

void LineStore::append(std::string_view bytes) {
  const std::size_t stored = std::min<std::size_t>(bytes.size(), MaxStoredBytes);
  if (copyCapacity_ - copyUsed_ < stored) newCopyBlock();
  char* text = copyBase_ + copyUsed_;
  std::memcpy(text, bytes.data(), stored);
  entries_.push_back((std::uint64_t{copyBlock_} << BlockShift | copyUsed_) << 8 | stored);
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
  copyCapacity_ = copyCapacity_ == 0 ? FirstCopyBlock : std::min(2 * copyCapacity_, LargestCopyBlock);
  owned_.push_back(std::make_unique_for_overwrite<char[]>(copyCapacity_));
  copyBase_ = owned_.back().get();
  copyBlock_ = addBase(copyBase_);
  copyUsed_ = 0;
}

}  // namespace viewer

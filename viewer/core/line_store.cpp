#include "viewer/core/line_store.h"

#include <algorithm>
#include <cstring>

namespace viewer {
namespace {

constexpr std::size_t FirstCopyBlock = 4096;
constexpr std::size_t LargestCopyBlock = std::size_t{1} << 20;

}  // namespace

TextLine LineStore::line(std::int32_t index) const {
  if (index < 0 || index >= count()) return {};
  const std::uint64_t entry = entries_[static_cast<std::size_t>(index)];
  const std::uint64_t place = entry >> 8;
  const int stored = static_cast<int>(entry & 0xFF);
  const char* text = blocks_[place >> BlockShift].get() + (place & 0xFFFFFFFFu);

  // The line end is not a displayed column; CR and LF never occur inside a line, only at its end.
  int length = stored;
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > 0 && text[length - 1] == '\r') --length;
  return TextLine{index, length, stored, std::string_view(text, static_cast<std::size_t>(stored))};
}

void LineStore::append(std::string_view bytes) {
  const std::size_t stored = std::min<std::size_t>(bytes.size(), MaxStoredBytes);
  if (copyCapacity_ - copyUsed_ < stored) newCopyBlock();
  char* text = blocks_[copyBlock_].get() + copyUsed_;
  std::memcpy(text, bytes.data(), stored);
  entries_.push_back((std::uint64_t{copyBlock_} << BlockShift | copyUsed_) << 8 | stored);
  copyUsed_ += stored;
}

char* LineStore::beginSourceBlock(std::size_t capacity) {
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity + BlockSlack));
  allocated_ += capacity + BlockSlack;
  sourceBlock_ = static_cast<std::uint32_t>(blocks_.size() - 1);
  return blocks_.back().get();
}

void LineStore::newCopyBlock() {
  copyCapacity_ = copyCapacity_ == 0 ? FirstCopyBlock : std::min(2 * copyCapacity_, LargestCopyBlock);
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(copyCapacity_));
  allocated_ += copyCapacity_;
  copyBlock_ = static_cast<std::uint32_t>(blocks_.size() - 1);
  copyUsed_ = 0;
}

std::size_t LineStore::memoryUsed() const {
  return allocated_ + entries_.capacity() * sizeof(std::uint64_t);
}

}  // namespace viewer

#include "viewer/core/line_store.h"

#include <algorithm>
#include <cstring>

namespace viewer {

TextLine LineStore::line(std::int32_t index) const {
  if (index < 0 || index >= count()) return {};
  const std::uint64_t entry = entries_[static_cast<std::size_t>(index)];
  const std::uint64_t offset = entry >> 8;
  const int stored = static_cast<int>(entry & 0xFF);
  const char* text = blocks_[offset >> BlockShift].get() + (offset & (MaxBlockSize - 1));

  // The line end is not a displayed column; CR and LF never occur inside a line, only at its end.
  int length = stored;
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > 0 && text[length - 1] == '\r') --length;
  return TextLine{index, length, stored, std::string_view(text, static_cast<std::size_t>(stored))};
}

char* LineStore::reserveLine() {
  if (blockSize_ - used_ < static_cast<std::size_t>(MaxStoredBytes)) {
    blockSize_ = blocks_.empty() ? FirstBlockSize : std::min(2 * blockSize_, MaxBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
    allocated_ += blockSize_;
    used_ = 0;
  }
  return blocks_.back().get() + used_;
}

void LineStore::commitLine(int stored) {
  const std::uint64_t offset = (std::uint64_t{blocks_.size() - 1} << BlockShift) | used_;
  entries_.push_back(offset << 8 | static_cast<std::uint64_t>(stored));
  used_ += static_cast<std::size_t>(stored);
}

void LineStore::append(std::string_view bytes) {
  const int stored = static_cast<int>(std::min<std::size_t>(bytes.size(), MaxStoredBytes));
  std::memcpy(reserveLine(), bytes.data(), static_cast<std::size_t>(stored));
  commitLine(stored);
}

std::size_t LineStore::memoryUsed() const {
  return allocated_ + entries_.capacity() * sizeof(std::uint64_t);
}

}  // namespace viewer

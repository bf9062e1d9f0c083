#include "platform/system/large_block.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {
namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

// Whole huge pages, so that the last one is not left to small pages; 0 when bytes is too large.
std::size_t mappedLength(std::size_t bytes) {
  const std::size_t length = (bytes + HugePage - 1) & ~(HugePage - 1);
  return length < bytes ? 0 : length;
}

}  // namespace

void* mapLarge(std::size_t bytes, bool hugePages) {
  const std::size_t length = mappedLength(bytes);
  if (length == 0) return nullptr;
  void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  // Only advice: where huge pages are off, the block works the same with small ones.
  if (hugePages) ::madvise(base, length, MADV_HUGEPAGE);
  return base;
}

void unmapLarge(void* base, std::size_t bytes) { ::munmap(base, mappedLength(bytes)); }

std::unique_ptr<LargeBlock> LargeBlock::allocate(std::size_t bytes) {
  void* base = mapLarge(bytes);
  if (!base) return nullptr;
  return std::unique_ptr<LargeBlock>(new LargeBlock(static_cast<char*>(base), mappedLength(bytes)));
}

void adviseHugePages(void* begin, std::size_t bytes) {
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + HugePage - 1) & ~(HugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(HugePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

LargeBlock::~LargeBlock() { ::munmap(base_, length_); }

}  // namespace platform

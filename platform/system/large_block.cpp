#include "platform/system/large_block.h"

#include <sys/mman.h>

namespace platform {
namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

std::unique_ptr<LargeBlock> LargeBlock::allocate(std::size_t bytes) {
  // Whole huge pages, so that the last one is not left to small pages.
  const std::size_t length = (bytes + HugePage - 1) & ~(HugePage - 1);
  if (length < bytes) return nullptr;
  void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  // Only advice: where huge pages are off, the block works the same with small ones.
  ::madvise(base, length, MADV_HUGEPAGE);
  return std::unique_ptr<LargeBlock>(new LargeBlock(static_cast<char*>(base), length));
}

LargeBlock::~LargeBlock() { ::munmap(base_, length_); }

}  // namespace platform

// Memory for a private copy of a large file. One block of anonymous memory, backed by huge pages
// where the kernel offers them: filling 200 MB then costs about a hundred page faults instead of
// fifty thousand, which is most of what copying a file costs beside reading it.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

class LargeBlock {
 public:
  // At least bytes of writable memory; nullptr when the system has none to give.
  static std::unique_ptr<LargeBlock> allocate(std::size_t bytes);
  ~LargeBlock();
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  char* data() const { return base_; }

 private:
  LargeBlock(char* base, std::size_t length) : base_(base), length_(length) {}
  char* base_;
  std::size_t length_;
};

}  // namespace platform

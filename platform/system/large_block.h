// Memory for a private copy of a large file, and for the large tables built beside it. One block of
// anonymous memory, backed by huge pages where the kernel offers them: filling 200 MB then costs
// about a hundred page faults instead of fifty thousand, which is most of what copying a file costs
// beside reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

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

// The same memory without an owner object, for an allocator: mapLarge gives at least bytes, in
// huge pages when asked and offered, or nullptr; unmapLarge takes back what mapLarge gave for the
// same bytes.
void* mapLarge(std::size_t bytes, bool hugePages = true);
void unmapLarge(void* base, std::size_t bytes);
// Asks for huge pages for the memory from mapLarge at [begin, begin + bytes), mapped in small ones:
// a table that one thread fills from its start then costs few page faults. Only advice.
void adviseHugePages(void* begin, std::size_t bytes);

// An allocator for a table that may grow large (a word a line of a large document): from a
// megabyte on its memory is mapped apart, so that it goes back to the system when the table goes
// (the heap would keep it), and with HugePages it comes in huge pages, so that filling it costs few
// page faults. Smaller tables come from the heap as usual.
template <class T, bool HugePages = true>
struct LargeTableAllocator {
  using value_type = T;
  static constexpr std::size_t FromBytes = std::size_t{1} << 20;

  LargeTableAllocator() = default;
  template <class U>
  struct rebind {
    using other = LargeTableAllocator<U, HugePages>;
  };
  template <class U>
  LargeTableAllocator(const LargeTableAllocator<U, HugePages>&) {}

  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) < FromBytes) return std::allocator<T>().allocate(n);
    void* base = mapLarge(n * sizeof(T), HugePages);
    if (!base) throw std::bad_alloc();
    return static_cast<T*>(base);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < FromBytes) {
      std::allocator<T>().deallocate(p, n);
    } else {
      unmapLarge(p, n * sizeof(T));
    }
  }
  // A table grown by resize before several threads fill it in keeps its new words as the memory
  // holds them: clearing them first would have one thread touch every fresh page.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const LargeTableAllocator<U, HugePages>&) const { return true; }
};

}  // namespace platform

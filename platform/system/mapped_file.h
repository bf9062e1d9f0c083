// A file mapped into memory read-only, so that a large document is read without copying it. A file
// that another program cuts short while it is mapped would make reading the lost pages kill the
// program (SIGBUS); instead, those pages read as zero bytes from then on.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/system/input_file.h"

namespace platform {

class MappedFile {
 public:
  // Maps the first size() bytes of file. nullptr when it cannot be mapped (an empty file, a file
  // system that cannot map, too many files mapped at once); the caller then reads it instead.
  static std::unique_ptr<MappedFile> map(const InputFile& file);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(base_), size_}; }

 private:
  MappedFile(void* base, std::size_t size, int slot) : base_(base), size_(size), slot_(slot) {}
  void* base_;
  std::size_t size_;
  int slot_;
};

}  // namespace platform

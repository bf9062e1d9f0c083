// A read-only view of a file's bytes mapped into memory, so that many small reads of a file that
// does not change cost no system call each. The view is of the length the file had when it was
// opened; the mapping goes with the object. Replacing the file by a rename, as the index builder
// does, leaves the mapping whole, as it leaves an open file; a file cut short in place by another
// program while it is mapped makes a read past its new end fault (SIGBUS), which ends the program
// through the crash handler, the terminal restored.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/system/input_file.h"

namespace platform {

class MappedFile {
 public:
  // The whole of file as it was opened; null when it is empty or cannot be mapped, and the caller
  // then reads it as before.
  static std::unique_ptr<MappedFile> map(const InputFile& file);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const char> bytes() const { return {base_, length_}; }

 private:
  MappedFile(const char* base, std::size_t length) : base_(base), length_(length) {}
  const char* base_;
  std::size_t length_;
};

}  // namespace platform

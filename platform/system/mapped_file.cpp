#include "platform/system/mapped_file.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace platform {

std::unique_ptr<MappedFile> MappedFile::map(const InputFile& file) {
  const std::int64_t size = file.size();
  if (size <= 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max()) return nullptr;
  const auto length = static_cast<std::size_t>(size);
  // Shared, so the view is the file's page cache itself, as a read would see it: nothing copied.
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.descriptor(), 0);
  if (base == MAP_FAILED) return nullptr;
  return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(base), length));
}

MappedFile::~MappedFile() { ::munmap(const_cast<char*>(base_), length_); }

}  // namespace platform

/*
 * Serves reads at any offset from an opened file or from a string in memory. A host file is mapped
 * only when its bytes are first asked for, and the mapping is kept with the file for later calls.
 */
#include "viewer/glossary/glossary_file.h"

#include <algorithm>
#include <optional>

#include "platform/system/input_file.h"
#include "platform/system/mapped_file.h"
#include "viewer/core/open_document.h"

namespace viewer::glossary {
namespace {

class HostFile : public GlossaryFile {
 public:
  explicit HostFile(platform::InputFile file) : file_(std::move(file)) {}
  std::int64_t size() const override { return file_.size(); }
  std::ptrdiff_t readAt(std::span<char> buffer, std::int64_t offset) override {
    return file_.readAt(buffer, offset);
  }
  std::span<const char> mapped() override {
    // A failed mapping leaves mapping_ null, so the next call tries again.
    if (!mapping_) mapping_ = platform::MappedFile::map(file_);
    return mapping_ ? mapping_->bytes() : std::span<const char>{};
  }

 private:
  platform::InputFile file_;
  std::unique_ptr<platform::MappedFile> mapping_;
};

}  // namespace

std::unique_ptr<GlossaryFile> openHostFile(const platform::DirectoryHandle& directory, std::string_view name) {
  std::optional<platform::InputFile> file = openByName(directory, name);
  if (!file) return nullptr;
  return std::make_unique<HostFile>(std::move(*file));
}

std::ptrdiff_t MemoryFile::readAt(std::span<char> buffer, std::int64_t offset) {
  // Counted before the range checks, so refused and empty reads count too.
  ++reads_;
  if (offset < 0) return -1;
  if (offset >= size()) return 0;
  const std::size_t start = static_cast<std::size_t>(offset);
  // The subtraction cannot wrap, as offset is below the size here: 8 bytes wanted at offset 6 of
  // 10 give 4.
  const std::size_t n = std::min(buffer.size(), bytes_.size() - start);
  std::copy_n(bytes_.data() + start, n, buffer.data());
  return static_cast<std::ptrdiff_t>(n);
}

}  // namespace viewer::glossary

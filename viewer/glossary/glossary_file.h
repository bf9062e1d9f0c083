// The two glossary files as the index reader sees them: a size and reads at any offset. The host
// back end reads a file of the reader's current directory; the memory one serves tests and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/directory_handle.h"

namespace viewer::glossary {

class GlossaryFile {
 public:
  virtual ~GlossaryFile() = default;
  // Length in bytes when the file was opened.
  virtual std::int64_t size() const = 0;
  // Reads up to buffer.size() bytes at offset: fewer only at the end of the file, -1 on an error.
  virtual std::ptrdiff_t readAt(std::span<char> buffer, std::int64_t offset) = 0;
  // The whole file as it was opened, held in memory, so that reading it costs no system call;
  // empty when it cannot be had, and then readAt serves. Valid while the file is.
  virtual std::span<const char> mapped() { return {}; }
};

// Opens name in directory (letter case need not match); null when it cannot be opened. The file is
// opened close-on-exec, so programs the reader starts never hold it.
std::unique_ptr<GlossaryFile> openHostFile(const platform::DirectoryHandle& directory, std::string_view name);

class MemoryFile : public GlossaryFile {
 public:
  // A file that offers its bytes as mapped takes the reader's path for host files; one that does
  // not, the path of reads.
  enum class Offer { Reads, Mapped };
  explicit MemoryFile(std::string bytes, Offer offer = Offer::Reads) : bytes_(std::move(bytes)), offer_(offer) {}
  std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::ptrdiff_t readAt(std::span<char> buffer, std::int64_t offset) override;
  std::span<const char> mapped() override {
    if (offer_ == Offer::Reads) return {};
    return bytes_;
  }
  // How many reads were made, so a test can see that a cached page is not read again.
  int reads() const { return reads_; }

 private:
  std::string bytes_;
  Offer offer_;
  int reads_ = 0;
};

}  // namespace viewer::glossary

// The loaded glossary: its two open files, the page directory and one page buffer. The index is
// never read whole: a lookup is a binary search of the directory in memory, at most one page read
// and the offset of the entry in the text file. Where the index file can be mapped, a page is
// read by pointing into the mapping instead of copying it into the buffer: a lookup then makes no
// system call, and gives what reading the file as it was opened gives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/console/messages.h"
#include "viewer/glossary/glossary_file.h"
#include "viewer/glossary/index_format.h"

namespace viewer::glossary {

// Where findKey landed.
struct FoundKey {
  int indexInPage = 0;
  std::int32_t recordNumber = 0;
  // The entry's first byte in the text file.
  std::uint32_t textOffset = 0;
};

class GlossaryIndex {
 public:
  // Checks the header blocks and reads the page directory of index. On failure nullopt, with
  // problem set to the message to show. Nothing is allocated beyond what the file can fill.
  static std::optional<GlossaryIndex> read(std::unique_ptr<GlossaryFile> index,
                                           std::unique_ptr<GlossaryFile> text,
                                           std::string& problem);

  std::uint16_t recordCount() const { return recordCount_; }
  std::uint16_t pageSize() const { return pageSize_; }
  std::uint16_t pageCount() const { return pageCount_; }

  // Makes the page buffer hold page k; Ok, SeekError or ReadError. A page already held is not
  // read again.
  MessageId loadPage(int k);
  // Reads up to a page's worth of records from record number first on (never past the last
  // record) for the key list; afterwards no page counts as held.
  MessageId loadRun(std::int32_t first);
  // The record whose key equals word (turned to upper case), else the nearest one before it, else
  // the first. On success word holds that key and the page buffer its page. Ok, ClutteredIndex,
  // SeekError or ReadError.
  MessageId findKey(std::string& word, FoundKey& found);
  // Marks the page buffer as holding no page.
  void forgetPage() { pageNumber_ = -1; }

  // The page buffer: its page number (-1 for none) and records 0 to pageLength - 1.
  int pageNumber() const { return pageNumber_; }
  int pageLength() const { return pageLength_; }
  std::string_view key(int position) const { return recordKey(record(position)); }
  std::uint32_t textOffset(int position) const { return recordOffset(record(position)); }

  GlossaryFile& textFile() { return *textFile_; }
  // Bytes held for the directory and the page buffer.
  std::size_t tableBytes() const { return directory_.size() + pageBuffer_.size(); }

 private:
  GlossaryIndex() = default;
  const char* record(int position) const { return page_ + static_cast<std::size_t>(position) * RecordBytes; }
  const char* directoryRecord(int page) const { return directory_.data() + static_cast<std::size_t>(page) * RecordBytes; }
  // Reads up to count records at offset into the page buffer, or points at them in the mapping;
  // returns how many whole ones came.
  int readRecords(std::int64_t offset, int count);
  int mappedRecords(std::int64_t offset, int count);

  std::unique_ptr<GlossaryFile> indexFile_;
  std::unique_ptr<GlossaryFile> textFile_;
  std::uint16_t recordCount_ = 0;
  std::uint16_t pageSize_ = 0;
  std::uint16_t pageCount_ = 0;
  std::int64_t recordsStart_ = 0;
  std::vector<char> directory_;
  std::vector<char> pageBuffer_;
  // The whole index file when it is mapped, else empty.
  std::span<const char> mapped_;
  // The records of the page held: in the page buffer, or in the mapping.
  const char* page_ = nullptr;
  int pageLength_ = 0;
  int pageNumber_ = -1;
};

}  // namespace viewer::glossary

#include "viewer/glossary/glossary_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <span>

#include "platform/system/ascii_case.h"

namespace viewer::glossary {
namespace {

// Reads count whole items at offset into out, which may be smaller when the file cannot hold them
// all, and reports a short read with the counts asked for and delivered. The DOS diagnostic ended
// in a line feed; in the message box that would be a stray glyph.
bool readItems(GlossaryFile& file, std::int64_t offset, std::size_t itemSize, std::size_t count,
               std::span<char> out, std::string& problem) {
  const std::size_t wanted = std::min(out.size(), itemSize * count);
  const std::ptrdiff_t got = wanted == 0 ? 0 : file.readAt(out.first(wanted), offset);
  const std::size_t items = got < 0 ? 0 : static_cast<std::size_t>(got) / itemSize;
  if (items == count) return true;
  problem = "read error count " + std::to_string(count) + " nread " + std::to_string(items);
  return false;
}

bool readHeader(GlossaryFile& file, std::int64_t offset, std::string& problem) {
  std::array<char, HeaderBytes> block{};
  if (!readItems(file, offset, HeaderBytes, 1, block, problem)) return false;
  // A NUL among the first 15 bytes ends the text early, so it differs too.
  if (std::memcmp(block.data(), HeaderText.data(), HeaderText.size()) != 0) {
    problem = std::string(IndexName) + ": bad header";
    return false;
  }
  return true;
}

bool readCount(GlossaryFile& file, std::int64_t offset, std::uint16_t& value,
               std::string& problem) {
  std::array<char, 2> bytes{};
  if (!readItems(file, offset, 2, 1, bytes, problem)) return false;
  value = readU16(bytes.data());
  return true;
}

// Records that the file holds from offset on, at most limit.
std::size_t recordsHeld(const GlossaryFile& file, std::int64_t offset, std::size_t limit) {
  const std::int64_t room = std::max<std::int64_t>(0, file.size() - offset);
  return std::min(limit, static_cast<std::size_t>(room / static_cast<std::int64_t>(RecordBytes)));
}

// The order of word and the key of a record, as unsigned bytes with a prefix first, found in one
// pass that stops at the first difference instead of measuring the key first. word holds no NUL,
// so where the key ends before word does, the key's NUL is the difference, and sorts first.
int compareWithKey(std::string_view word, const char* record) {
  const std::size_t common = std::min(word.size(), KeyField);
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(word[i]);
    const auto b = static_cast<unsigned char>(record[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (word.size() >= KeyField) return word.size() > KeyField ? 1 : 0;
  return record[word.size()] == '\0' ? 0 : -1;
}

// A binary search of count sorted records: the position of the one whose key equals word, or -1
// and the last position whose key sorts below word (-1 when word sorts before them all).
struct Search {
  int equal = -1;
  int below = -1;
};

template <class RecordAt>
Search searchKeys(std::string_view word, int count, RecordAt recordAt) {
  int lo = 0;
  int hi = count - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int order = compareWithKey(word, recordAt(mid));
    if (order == 0) return {mid, -1};
    if (order > 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return {-1, hi};
}

}  // namespace

std::optional<GlossaryIndex> GlossaryIndex::read(std::unique_ptr<GlossaryFile> index,
                                                 std::unique_ptr<GlossaryFile> text,
                                                 std::string& problem) {
  problem.clear();
  GlossaryFile& file = *index;
  GlossaryIndex g;
  if (!readHeader(file, 0, problem)) return std::nullopt;
  if (!readCount(file, CountsOffset, g.recordCount_, problem) ||
      !readCount(file, CountsOffset + 2, g.pageSize_, problem) ||
      !readCount(file, CountsOffset + 4, g.pageCount_, problem)) {
    return std::nullopt;
  }
  // With no record in a page a lookup would have nothing to land on.
  if (g.recordCount_ == 0 || g.pageSize_ == 0 || g.pageCount_ == 0) {
    problem = std::string(IndexName) + ": " + messageText(ClutteredIndex);
    return std::nullopt;
  }
  if (g.pageCount_ > MaxTableRecords || g.pageSize_ > MaxTableRecords) {
    problem = std::string(IndexName) + " " + messageText(NotEnoughMemory);
    return std::nullopt;
  }

  g.recordsStart_ = static_cast<std::int64_t>(recordsStart(g.pageCount_));
  g.mapped_ = file.mapped();
  try {
    // A table larger than the file could fill is never needed: a short file fails its read.
    g.directory_.assign(recordsHeld(file, DirectoryOffset, g.pageCount_) * RecordBytes, '\0');
    if (g.mapped_.empty()) g.pageBuffer_.assign(recordsHeld(file, g.recordsStart_, g.pageSize_) * RecordBytes, '\0');
  } catch (const std::bad_alloc&) {
    problem = std::string(IndexName) + " " + messageText(NotEnoughMemory);
    return std::nullopt;
  }
  if (!readItems(file, DirectoryOffset, RecordBytes, g.pageCount_, g.directory_, problem) ||
      !readHeader(file, DirectoryOffset + RecordBytes * g.pageCount_, problem)) {
    return std::nullopt;
  }
  g.indexFile_ = std::move(index);
  g.textFile_ = std::move(text);
  return g;
}

int GlossaryIndex::readRecords(std::int64_t offset, int count) {
  if (!mapped_.empty()) return mappedRecords(offset, count);
  page_ = pageBuffer_.data();
  const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(count, 0)),
                                      pageBuffer_.size() / RecordBytes);
  if (wanted == 0) return 0;
  const std::ptrdiff_t got = indexFile_->readAt({pageBuffer_.data(), wanted * RecordBytes}, offset);
  return got < 0 ? 0 : static_cast<int>(static_cast<std::size_t>(got) / RecordBytes);
}

// The records a read at offset would deliver: as many whole ones as the file holds from there.
int GlossaryIndex::mappedRecords(std::int64_t offset, int count) {
  const auto size = static_cast<std::int64_t>(mapped_.size());
  if (offset < 0 || offset >= size || count <= 0) return 0;
  page_ = mapped_.data() + offset;
  return static_cast<int>(std::min<std::int64_t>(count, (size - offset) / static_cast<std::int64_t>(RecordBytes)));
}

MessageId GlossaryIndex::loadPage(int k) {
  if (k == pageNumber_) return Ok;
  pageNumber_ = -1;
  if (k < 0) return SeekError;
  const std::int64_t first = std::int64_t{k} * pageSize_;
  pageLength_ = readRecords(recordsStart_ + first * static_cast<std::int64_t>(RecordBytes), pageSize_);
  const bool lastPage = k == pageCount_ - 1;
  if (pageLength_ != pageSize_ && !(lastPage && pageLength_ == recordCount_ - first)) return ReadError;
  pageNumber_ = k;
  return Ok;
}

MessageId GlossaryIndex::loadRun(std::int32_t first) {
  pageNumber_ = -1;
  pageLength_ = 0;
  if (first < 0 || first >= recordCount_) return ReadError;
  const int wanted = std::min<int>(pageSize_, recordCount_ - first);
  pageLength_ = readRecords(recordsStart_ + std::int64_t{first} * static_cast<std::int64_t>(RecordBytes), wanted);
  return pageLength_ == wanted ? Ok : ReadError;
}

MessageId GlossaryIndex::findKey(std::string& word, FoundKey& found) {
  // Words are NUL-terminated as the keys are.
  if (const std::size_t nul = word.find('\0'); nul != std::string::npos) word.resize(nul);
  // Keys and looked-up words compare with only a to z turned into A to Z.
  platform::makeAsciiUpper(word);

  const Search inDirectory = searchKeys(word, pageCount_, [this](int i) { return directoryRecord(i); });
  const int exactPage = inDirectory.equal;
  const int page = exactPage >= 0 ? exactPage : std::max(inDirectory.below, 0);
  if (const MessageId id = loadPage(page); id != Ok) return id;
  if (pageLength_ == 0) return ClutteredIndex;

  const Search inPage = searchKeys(word, pageLength_, [this](int i) { return record(i); });
  int position = inPage.equal;
  if (position < 0) {
    // The first key of a page must be in that page.
    if (exactPage >= 0) return ClutteredIndex;
    position = std::max(inPage.below, 0);
  }
  if (textOffset(position) >= UnreachableOffset) return SeekError;

  found.indexInPage = position;
  found.recordNumber = page * pageSize_ + position;
  found.textOffset = textOffset(position);
  word.assign(key(position));
  return Ok;
}

}  // namespace viewer::glossary

// The two ways the reader reads GLOSSARY.IDX, the mapped file and reads into the page buffer, held
// against the lookup laid out plainly on the file's bytes: the same landing, page and message for
// every word, on good indexes and damaged ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/ascii_case.h"
#include "tests/glossary/glossary_files.h"
#include "viewer/glossary/glossary_index.h"

namespace viewer::glossary {
namespace {

using glossary_test::indexBytes;
using glossary_test::numberedKey;
using glossary_test::Record;

// What one lookup came to, in a form that compares whole. A failed lookup keeps the defaults
// below, so two failures are equal when their ids are.
struct Landing {
  MessageId id = Ok;
  std::string key;
  int page = -1;
  int indexInPage = -1;
  int recordNumber = -1;
  bool operator==(const Landing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Landing& l) {
  return out << "{id " << l.id << ", " << l.key << ", page " << l.page << ", at " << l.indexInPage << ", record "
             << l.recordNumber << "}";
}

Landing failure(MessageId id) {
  Landing landing;
  landing.id = id;
  return landing;
}

// findKey as the index format tells it, with the keys measured and compared as strings.
Landing plainFindKey(const std::string& bytes, std::string word) {
  // The word ends at its first NUL: "AB\0C" is looked up as "AB". Without a NUL, find gives npos
  // and min keeps the whole length.
  word.resize(std::min(word.size(), word.find('\0')));
  platform::makeAsciiUpper(word);
  const int records = readU16(bytes.data() + 16);
  const int pageSize = readU16(bytes.data() + 18);
  const int pages = readU16(bytes.data() + 20);
  // {equal position or -1, hi as the search left it}
  const auto search = [&](std::size_t first, int count) {
    // After a miss, hi is the last key below the word, or -1 when the word comes before them all.
    // For K0007 among K0000, K0004 and K0008: mid 1 is below the word, so lo becomes 2; mid 2 is
    // above it, so hi becomes 1, the place of K0004.
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const int order = std::string_view(word).compare(recordKey(bytes.data() + first + RecordBytes * mid));
      if (order == 0) return std::pair{mid, hi};
      order > 0 ? lo = mid + 1 : hi = mid - 1;
    }
    return std::pair{-1, hi};
  };
  const auto [exactPage, pageBelow] = search(DirectoryOffset, pages);
  const int page = exactPage >= 0 ? exactPage : std::max(pageBelow, 0);
  const std::size_t start = recordsStart(pages) + RecordBytes * static_cast<std::size_t>(page * pageSize);
  // Whole records present from the page's start, at most a page of them. The test of start comes
  // first because the subtraction is unsigned and would wrap for a page that begins past the end.
  const int held = start >= bytes.size() ? 0 : std::min<int>(pageSize, (bytes.size() - start) / RecordBytes);
  // A short page passes only as the last one, with exactly the records left over: 55 records in
  // pages of 4 leave 55 - 13 x 4 = 3 for page 13.
  if (held != pageSize && !(page == pages - 1 && held == records - page * pageSize)) return failure(ReadError);
  if (held == 0) return failure(ClutteredIndex);
  const auto [equal, below] = search(start, held);
  // A directory key is meant to be its page's first key, so an exact match there that the page
  // lacks means damage. A word that fell between directory keys may well be missing from the page.
  if (equal < 0 && exactPage >= 0) return failure(ClutteredIndex);
  const int position = equal >= 0 ? equal : std::max(below, 0);
  const char* record = bytes.data() + start + RecordBytes * position;
  if (recordOffset(record) >= UnreachableOffset) return failure(SeekError);
  return {Ok, std::string(recordKey(record)), page, position, page * pageSize + position};
}

// findKey puts the key it landed on into word, hence the copy. The page number is read after the
// call because the lookup sets it.
Landing findKeyOf(GlossaryIndex& index, std::string word) {
  FoundKey found;
  const MessageId id = index.findKey(word, found);
  if (id != Ok) return failure(id);
  return {id, word, index.pageNumber(), found.indexInPage, found.recordNumber};
}

// Keys of every form a file can hold, sorted as bytes: prefixes of one another, a key of 21
// characters, bytes above 7Fh, a lower-case key reached only as the nearest one.
std::vector<Record> variedRecords() {
  std::vector<std::string> keys = {"A", "AB", "ABC", "ABD", "APPLE", "APRICOT", "B", std::string(21, 'M'),
                                   std::string(20, 'M'), "MANGO", "Q\x7f", "Z", "Zebra", "\x8e" "PFEL", "\xff"};
  for (int i = 0; i < 40; ++i) keys.push_back(numberedKey(i * 7));
  std::sort(keys.begin(), keys.end());
  std::vector<Record> records;
  for (const std::string& key : keys) records.push_back({key, static_cast<std::uint32_t>(records.size())});
  return records;
}

std::vector<std::string> wordsFor(const std::vector<Record>& records) {
  std::vector<std::string> words = {"", "a", "0", "\x8e", "\x84pfel", "ZZZZ", std::string(30, 'M'),
                                    std::string(22, 'M'), std::string("AB\0C", 4), "\xff\xff"};
  for (const Record& record : records) {
    std::string lower = record.key;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    words.insert(words.end(), {record.key, record.key + "S", record.key.substr(0, record.key.size() - 1), lower});
  }
  return words;
}

struct IndexCase {
  std::string what;
  std::string bytes;
  std::vector<std::string> words;
};

std::vector<IndexCase> indexCases() {
  std::vector<IndexCase> cases;
  const std::vector<Record> varied = variedRecords();
  // There are 55 records: pages of 1 give 55 full pages, pages of 3, 4 and 7 leave a last page of
  // 1, 3 and 6 records, and 64 puts them all in one short page.
  for (const int pageSize : {1, 3, 4, 7, 64}) {
    cases.push_back({"varied keys in pages of " + std::to_string(pageSize), indexBytes(varied, pageSize),
                     wordsFor(varied)});
  }
  const std::string good = indexBytes(varied, 4);
  const std::vector<std::string> words = wordsFor(varied);
  // Page 13 should hold 3 records. The cut takes one whole record and 5 bytes of the one before,
  // leaving 1, so words that land there give ReadError.
  cases.push_back({"the last page cut short", good.substr(0, good.size() - RecordBytes - 5), words});
  cases.push_back({"ending inside page 3", good.substr(0, recordsStart(14) + RecordBytes * 13 + 9), words});
  std::string cluttered = good;
  // Record 8 is K0007, which the directory still names for page 2. The page now has C0007 instead,
  // so looking up K0007 gives ClutteredIndex.
  cluttered[recordsStart(14) + RecordBytes * 8] = 'C';  // page 2's first key no longer in its page
  cases.push_back({"a page without its first key", cluttered, words});
  std::string noNul = good;
  std::fill_n(noNul.begin() + static_cast<std::ptrdiff_t>(recordsStart(14) + RecordBytes * 21), KeyField, 'N');
  cases.push_back({"a key field without a NUL", noNul, words});
  std::vector<Record> far = varied;
  for (std::size_t i = 0; i < far.size(); i += 3) far[i].offset = 0x80000000u;
  cases.push_back({"offsets that cannot be sought", indexBytes(far, 4), words});
  // The last page has 3 records of its own, and the first stray one fills it to 4, so the plain
  // lookup takes the page as full and searches the stray key too.
  std::string extra = good + std::string(RecordBytes * 2, 'J');
  cases.push_back({"bytes after the last record", extra, words});
  return cases;
}

// Throws instead of using ASSERT, since GoogleTest's fatal checks need a function that returns
// void.
GlossaryIndex loadWith(const std::string& bytes, MemoryFile::Offer offer) {
  std::string problem;
  auto index = GlossaryIndex::read(std::make_unique<MemoryFile>(bytes, offer), std::make_unique<MemoryFile>("x"), problem);
  if (!index) throw std::runtime_error("index did not load: " + problem);
  return std::move(*index);
}

// Each index serves all the words of its case in turn, so a page kept from one lookup and wrongly
// used for the next would show as a different landing.
TEST(GlossaryIndexPaths, BothPathsLandWhereThePlainLookupLands) {
  for (const IndexCase& c : indexCases()) {
    GlossaryIndex read = loadWith(c.bytes, MemoryFile::Offer::Reads);
    GlossaryIndex mapped = loadWith(c.bytes, MemoryFile::Offer::Mapped);
    for (const std::string& word : c.words) {
      const Landing expected = plainFindKey(c.bytes, word);
      EXPECT_EQ(findKeyOf(read, word), expected) << c.what << ", word " << word;
      EXPECT_EQ(findKeyOf(mapped, word), expected) << c.what << ", word " << word << ", mapped";
    }
  }
}

TEST(GlossaryIndexPaths, PagesAndRunsHoldTheSameRecords) {
  for (const IndexCase& c : indexCases()) {
    GlossaryIndex read = loadWith(c.bytes, MemoryFile::Offer::Reads);
    GlossaryIndex mapped = loadWith(c.bytes, MemoryFile::Offer::Mapped);
    // Both loads have run by the time this is entered, so the two indexes stand at the same step.
    // A failed ASSERT leaves only the lambda, and the loops go on.
    const auto same = [&](MessageId a, MessageId b, const std::string& step) {
      ASSERT_EQ(a, b) << c.what << ", " << step;
      ASSERT_EQ(read.pageNumber(), mapped.pageNumber()) << c.what << ", " << step;
      if (a != Ok) return;
      ASSERT_EQ(read.pageLength(), mapped.pageLength()) << c.what << ", " << step;
      for (int i = 0; i < read.pageLength(); ++i) {
        EXPECT_EQ(read.key(i), mapped.key(i)) << c.what << ", " << step << ", record " << i;
        EXPECT_EQ(read.textOffset(i), mapped.textOffset(i)) << c.what << ", " << step << ", record " << i;
      }
    };
    for (int page = -1; page <= read.pageCount(); ++page) {
      same(read.loadPage(page), mapped.loadPage(page), "page " + std::to_string(page));
    }
    for (int first = -1; first <= read.recordCount(); ++first) {
      same(read.loadRun(first), mapped.loadRun(first), "run from " + std::to_string(first));
    }
  }
}

TEST(GlossaryIndexPaths, AMappedIndexHoldsNoPageBuffer) {
  const std::string bytes = indexBytes(variedRecords(), 64);
  EXPECT_LT(loadWith(bytes, MemoryFile::Offer::Mapped).tableBytes(), loadWith(bytes, MemoryFile::Offer::Reads).tableBytes());
}

}  // namespace
}  // namespace viewer::glossary

// Reading GLOSSARY.IDX: the checks of a load, pages, and findKey's landing places.
#include "viewer/glossary/glossary_index.h"

#include <gtest/gtest.h>

#include "tests/glossary/glossary_files.h"

namespace viewer::glossary {
namespace {

using glossary_test::Files;
using glossary_test::indexBytes;
using glossary_test::loadIndex;
using glossary_test::makeGlossary;
using glossary_test::numberedEntries;
using glossary_test::numberedKey;
using glossary_test::Record;

std::string problemOf(const std::string& index) {
  std::string problem;
  auto loaded = GlossaryIndex::read(std::make_unique<MemoryFile>(index), std::make_unique<MemoryFile>("x"), problem);
  EXPECT_EQ(loaded.has_value(), problem.empty());
  return problem;
}

std::string setU16(std::string bytes, std::size_t at, unsigned value) {
  const char little[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  bytes.replace(at, 2, little, 2);
  return bytes;
}

TEST(GlossaryIndexLoad, DamagedIndexesAreRefusedWithTheirMessage) {
  const std::string good = makeGlossary(numberedEntries(7), 3).index;  // 3 pages
  const std::size_t secondHeader = 22 + 26 * 3;
  std::string badFirst = good;
  badFirst[3] = 'X';
  std::string badSecond = good;
  badSecond[secondHeader + 14] = 'M';
  std::string nulInHeader = good;
  nulInHeader[7] = '\0';
  std::string byte15 = good;
  byte15[15] = '\x7f';
  byte15[secondHeader + 15] = 'Z';

  const struct {
    const char* what;
    std::string index;
    std::string problem;
  } cases[] = {
      {"first header block wrong", badFirst, "GLOSSARY.IDX: bad header"},
      {"second header block wrong", badSecond, "GLOSSARY.IDX: bad header"},
      {"NUL among the first 15 bytes", nulInHeader, "GLOSSARY.IDX: bad header"},
      {"byte 15 is not looked at", byte15, ""},
      {"empty file", "", "read error count 1 nread 0"},
      {"cut inside the first header", good.substr(0, 10), "read error count 1 nread 0"},
      {"cut inside the counts", good.substr(0, 19), "read error count 1 nread 0"},
      {"cut inside the directory", good.substr(0, 22 + 26 * 2 + 5), "read error count 3 nread 2"},
      {"cut before the second header", good.substr(0, secondHeader + 4), "read error count 1 nread 0"},
      {"no records", setU16(good, 16, 0), "GLOSSARY.IDX: Cluttered index file"},
      {"page size 0", setU16(good, 18, 0), "GLOSSARY.IDX: Cluttered index file"},
      {"page count 0", setU16(good, 20, 0), "GLOSSARY.IDX: Cluttered index file"},
      {"page count too large to hold", setU16(good, 20, 2521), "GLOSSARY.IDX not enough memory"},
      {"page size too large to hold", setU16(good, 18, 2521), "GLOSSARY.IDX not enough memory"},
      {"largest tables a short file claims", setU16(setU16(good, 18, 2520), 20, 2520), "read error count 2520 nread 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(problemOf(c.index), c.problem) << c.what;
}

TEST(GlossaryIndexLoad, HoldsNoMoreThanTheFileCanFill) {
  // Counts that claim 2,520 pages of 2,520 records in a file of a few hundred bytes.
  std::string index = makeGlossary(numberedEntries(3), 3).index;
  index = setU16(setU16(index, 18, 2520), 20, 1);
  std::string problem;
  auto loaded = GlossaryIndex::read(std::make_unique<MemoryFile>(index), std::make_unique<MemoryFile>(""), problem);
  ASSERT_TRUE(loaded) << problem;
  EXPECT_LE(loaded->tableBytes(), index.size());
  // The one page is the last page and holds all three records.
  FoundKey found;
  std::string word = "K0001";
  EXPECT_EQ(loaded->findKey(word, found), Ok);
  EXPECT_EQ(word, "K0001");
}

TEST(GlossaryIndexPages, TheLastPageMayBeShortButNoOtherPage) {
  const Files files = makeGlossary(numberedEntries(7), 3);
  GlossaryIndex index = loadIndex(files);
  EXPECT_EQ(index.pageCount(), 3);
  EXPECT_EQ(index.loadPage(2), Ok);
  EXPECT_EQ(index.pageLength(), 1);
  EXPECT_EQ(index.key(0), "K0006");

  // The file ends after 6 records: page 2 is then short of its one record.
  Files cut = files;
  cut.index.resize(cut.index.size() - 26);
  GlossaryIndex shortIndex = loadIndex(cut);
  EXPECT_EQ(shortIndex.loadPage(1), Ok);
  EXPECT_EQ(shortIndex.loadPage(2), ReadError);
  EXPECT_EQ(shortIndex.pageNumber(), -1);
}

TEST(GlossaryIndexPages, RunsNeverPassTheLastRecord) {
  Files files = makeGlossary(numberedEntries(7), 3);
  files.index += std::string(26 * 4, 'J');  // bytes after the last record
  GlossaryIndex index = loadIndex(files);
  EXPECT_EQ(index.loadRun(5), Ok);
  EXPECT_EQ(index.pageLength(), 2);
  EXPECT_EQ(index.pageNumber(), -1);
  EXPECT_EQ(index.loadRun(1), Ok);
  EXPECT_EQ(index.pageLength(), 3);
  EXPECT_EQ(index.key(0), "K0001");
  files.index.resize(files.index.size() - 26 * 5);
  EXPECT_EQ(loadIndex(files).loadRun(5), ReadError);
}

TEST(GlossaryIndexFindKey, LandsOnTheEqualKeyOrTheNearestBefore) {
  // Pages of 4: K0000-K0003, K0004-K0007, K0008-K0011 (the directory keys K0000, K0004, K0008).
  GlossaryIndex index = loadIndex(makeGlossary(numberedEntries(12), 4));
  const struct {
    std::string word;
    std::string key;
    int page;
    int indexInPage;
    int recordNumber;
  } cases[] = {
      {"K0008", "K0008", 2, 0, 8},   // the exact first key of page 2
      {"K0007Z", "K0007", 1, 3, 7},  // between page 1's last key and page 2's first: 2 x 4 - 1
      {"k0005", "K0005", 1, 1, 5},   // letters compared in upper case
      {"A", "K0000", 0, 0, 0},       // before every key
      {"K", "K0000", 0, 0, 0},       // a prefix sorts first
      {"ZZZ", "K0011", 2, 3, 11},    // after every key
      {"K0003", "K0003", 0, 3, 3},
      {"K0004", "K0004", 1, 0, 4},
  };
  for (const auto& c : cases) {
    std::string word = c.word;
    FoundKey found;
    ASSERT_EQ(index.findKey(word, found), Ok) << c.word;
    EXPECT_EQ(word, c.key) << c.word;
    EXPECT_EQ(index.pageNumber(), c.page) << c.word;
    EXPECT_EQ(found.indexInPage, c.indexInPage) << c.word;
    EXPECT_EQ(found.recordNumber, c.recordNumber) << c.word;
  }
}

TEST(GlossaryIndexFindKey, ComparesOtherBytesUnchanged) {
  // 8Eh sorts after every ASCII letter and is not turned into anything.
  GlossaryIndex index = loadIndex(makeGlossary({{"APPLE", "APPLE\n"}, {"Z", "Z\n"}, {"\x8e" "PFEL", "x\n"}}, 4));
  // Only a to z are turned: the lower-case 84h stays below 8Eh.
  for (const auto& [word, key] : {std::pair<std::string, std::string>{"\x8epfel", "\x8ePFEL"},
                                  {"\x84pfel", "Z"}}) {
    std::string w = word;
    FoundKey found;
    ASSERT_EQ(index.findKey(w, found), Ok);
    EXPECT_EQ(w, key);
  }
}

TEST(GlossaryIndexFindKey, ReadsAPageOnlyWhenItIsNotHeld) {
  const Files files = makeGlossary(numberedEntries(12), 4);
  std::string problem;
  auto file = std::make_unique<MemoryFile>(files.index);
  const MemoryFile& counted = *file;
  auto index = GlossaryIndex::read(std::move(file), std::make_unique<MemoryFile>(files.text), problem);
  ASSERT_TRUE(index) << problem;
  const int afterLoad = counted.reads();
  FoundKey found;
  std::string a = "K0005";
  std::string b = "k0006";
  ASSERT_EQ(index->findKey(a, found), Ok);
  ASSERT_EQ(index->findKey(b, found), Ok);
  EXPECT_EQ(counted.reads(), afterLoad + 1);
  std::string c = "K0009";
  ASSERT_EQ(index->findKey(c, found), Ok);
  EXPECT_EQ(counted.reads(), afterLoad + 2);
}

TEST(GlossaryIndexFindKey, DamagedRecordsGiveTheirMessages) {
  // The directory names K0004 for page 1, but the page holds other keys.
  std::vector<Record> records;
  for (int i = 0; i < 8; ++i) records.push_back({numberedKey(i), 0});
  std::string index = indexBytes(records, 4);
  const std::size_t page1Records = 22 + 26 * 2 + 16 + 26 * 4;
  index[page1Records + 4] = '5';  // K0004 becomes K0005 in the page, not in the directory
  Files files{"K entry\r\n", index};
  GlossaryIndex cluttered = loadIndex(files);
  FoundKey found;
  std::string word = "K0004";
  EXPECT_EQ(cluttered.findKey(word, found), ClutteredIndex);
  EXPECT_EQ(cluttered.pageNumber(), 1);

  records[2].offset = 0x80000000u;
  records[3].offset = 0x7FFFFFFFu;  // far beyond the text, but it can be sought
  GlossaryIndex far = loadIndex({"x", indexBytes(records, 4)});
  word = "K0002";
  EXPECT_EQ(far.findKey(word, found), SeekError);
  word = "K0003";
  EXPECT_EQ(far.findKey(word, found), Ok);
  EXPECT_EQ(found.textOffset, 0x7FFFFFFFu);
}

}  // namespace
}  // namespace viewer::glossary

// Any bytes as GLOSSARY.IDX: the load, lookups, pages and runs never crash, never hold more than
// the file allows, and fail only with the reader's messages; a mapped index file loads and lands
// exactly as one read into the page buffer.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/fuzz/canary.h"
#include "tests/fuzz/glossary_fuzz.h"

using namespace glossary_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = "APPLE  a fruit\r\n  more\r\n\r\nBANANA\r\nCHERRY\r\n";
  std::string problem;
  auto index = GlossaryIndex::read(std::make_unique<MemoryFile>(bytes), std::make_unique<MemoryFile>(text), problem);
  std::string mappedProblem;
  auto mapped = GlossaryIndex::read(std::make_unique<MemoryFile>(bytes, MemoryFile::Offer::Mapped),
                                    std::make_unique<MemoryFile>(text), mappedProblem);
  require(mappedProblem == problem && mapped.has_value() == index.has_value());
  if (index) {
    for (const char* word : {"", "A", "APPLE", "m", "ZZZZZZZZ", "\xff\xff"}) {
      std::string a = word;
      std::string b = word;
      FoundKey x;
      FoundKey y;
      require(index->findKey(a, x) == mapped->findKey(b, y) && a == b && x.recordNumber == y.recordNumber &&
              x.textOffset == y.textOffset && index->pageNumber() == mapped->pageNumber());
    }
  }
  if (!index) {
    require(knownLoadProblem(problem));
    return 0;
  }
  require(problem.empty());
  FUZZ_CANARY(index->pageSize() == 1 && index->loadPage(1) == Ok && index->pageLength() == 1 &&
                  index->key(0) == "BANANA",
              "an index in pages of one record whose second page holds BANANA");
  require(index->tableBytes() <= size);

  for (const char* word : {"", "A", "APPLE", "m", "ZZZZZZZZ", "\xff\xff"}) exercise(*index, word, text.size());
  // Words taken from the file itself hit its keys exactly.
  for (std::size_t at = 22; at + 22 <= size && at < 22 + 26 * 8; at += 26) {
    exercise(*index, std::string(recordKey(bytes.data() + at)), text.size());
  }
  for (int page = -1; page <= index->pageCount(); ++page) {
    require(oneOf(index->loadPage(page), {Ok, ReadError, SeekError}));
    require(index->pageLength() >= 0 && static_cast<std::size_t>(index->pageLength()) * RecordBytes <= size);
  }
  for (int first = 0; first < index->recordCount() && first < 400; first += 37) {
    require(oneOf(index->loadRun(first), {Ok, ReadError}));
  }
  return 0;
}

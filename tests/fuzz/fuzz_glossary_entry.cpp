// Any bytes as GLOSSARY.TXT behind a well-formed index whose offsets and page size come from the
// input too: entry documents never crash and fail only with the reader's messages. Each run looks
// up a few of the keys, chosen by the record count. Key-list windows read the index alone, never
// the text or the offsets, so fuzz_glossary_index builds them, over any bytes as the index.
//   byte 0: page size 1 to 8; byte 1: records 1 to 40; then 4 bytes of offset a record; the rest
//   is the text.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/fuzz/canary.h"
#include "tests/fuzz/glossary_fuzz.h"

using namespace glossary_fuzz;

namespace {

// K00 to K39: in the order of their numbers.
std::string keyOf(int n) { return {'K', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

void putRecord(std::string& out, std::string_view key, std::uint32_t offset) {
  out += key;
  out.append(KeyField - key.size(), '\0');
  writeU32(out, offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int pageSize = 1 + data[0] % 8;
  const int count = 1 + data[1] % 40;
  std::size_t at = 2;
  std::vector<std::uint32_t> offsets;
  for (int i = 0; i < count; ++i) {
    std::uint32_t offset = 0;
    for (int b = 0; b < 4; ++b) offset |= static_cast<std::uint32_t>(at < size ? data[at++] : 0) << (8 * b);
    offsets.push_back(offset);
  }
  const std::string text(reinterpret_cast<const char*>(data) + std::min(at, size), size - std::min(at, size));

  const int pages = (count + pageSize - 1) / pageSize;
  std::string index;
  index.reserve(2 * (HeaderText.size() + 1) + 6 + static_cast<std::size_t>(pages + count) * RecordBytes);
  index += HeaderText;
  index += '\0';
  writeU16(index, static_cast<std::uint16_t>(count));
  writeU16(index, static_cast<std::uint16_t>(pageSize));
  writeU16(index, static_cast<std::uint16_t>(pages));
  for (int p = 0; p < pages; ++p) putRecord(index, keyOf(p * pageSize), offsets[static_cast<std::size_t>(p * pageSize)]);
  index += HeaderText;
  index += '\0';
  for (int i = 0; i < count; ++i) putRecord(index, keyOf(i), offsets[static_cast<std::size_t>(i)]);

  std::string problem;
  auto glossary = GlossaryIndex::read(std::make_unique<MemoryFile>(index), std::make_unique<MemoryFile>(text), problem);
  require(glossary.has_value());
  // The first, middle and last keys, a word between two keys and one before them all: each run
  // reads a few entries rather than every one, so that it stays fast.
  FoundKey found;
  for (int i : {0, count / 2, count - 1}) exerciseEntry(*glossary, keyOf(i), text.size(), found);
  exerciseEntry(*glossary, keyOf(count / 3) + "X", text.size(), found);
  exerciseEntry(*glossary, "A", text.size(), found);

#ifdef PAGEWALK_FUZZ_CANARY
  LineStore lines;
  std::string middle = keyOf(count / 2);
  FUZZ_CANARY(buildEntryDocument(*glossary, middle, lines) == Ok && lines.count() == 3 &&
                  lines.line(2).text.size() > 2 && lines.line(2).text[0] == ' ' && lines.line(2).text[1] == ' ',
              "the middle entry of three lines whose last is indented by two spaces");
#endif
  return 0;
}

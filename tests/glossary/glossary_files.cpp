/*
 * Builds a glossary in memory, an index and the text it points into, so that tests need no files
 * on disk. makeGlossary lays the entries' texts end to end and notes where each begins; indexBytes
 * turns those keys and offsets into the index, and loadIndex hands both to the real reader.
 */
#include "tests/glossary/glossary_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "tests/support/dos_text.h"

namespace glossary_test {
namespace {

void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void putRecord(std::string& out, const Record& record) {
  std::string key = record.key;
  // Pads with NULs or cuts to 22 bytes, so that with the four offset bytes, low byte first, a
  // record is always 26.
  key.resize(22, '\0');
  out += key;
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((record.offset >> shift) & 0xFF);
}

const std::string header = std::string("\x1a~G~L~O~S~G~E~N") + '\0';

}  // namespace

std::string indexBytes(const std::vector<Record>& records, int pageSize) {
  // Rounded up, so a short last page counts: 14 records in pages of 4 make 4 pages. pageSize must
  // not be 0.
  const std::size_t pages = (records.size() + static_cast<std::size_t>(pageSize) - 1) / static_cast<std::size_t>(pageSize);
  std::string out = header;
  put16(out, static_cast<unsigned>(records.size()));
  put16(out, static_cast<unsigned>(pageSize));
  put16(out, static_cast<unsigned>(pages));
  for (std::size_t p = 0; p < pages; ++p) putRecord(out, records[p * static_cast<std::size_t>(pageSize)]);
  out += header;
  for (const Record& record : records) putRecord(out, record);
  return out;
}

Files makeGlossary(const std::vector<Entry>& entries, int pageSize) {
  Files files;
  std::vector<Record> records;
  for (const Entry& entry : entries) {
    // The offset is taken before the text is appended, and counts bytes after dosText's
    // conversion.
    records.push_back({entry.key, static_cast<std::uint32_t>(files.text.size())});
    files.text += testing_support::dosText(entry.text);
  }
  files.index = indexBytes(records, pageSize);
  return files;
}

std::string numberedKey(int n) {
  char key[8];
  // Zero padding keeps the keys in numeric order when compared as text, up to K9999.
  std::snprintf(key, sizeof key, "K%04d", n);
  return key;
}

std::vector<Entry> numberedEntries(int n) {
  std::vector<Entry> entries;
  for (int i = 0; i < n; ++i) {
    entries.push_back({numberedKey(i), numberedKey(i) + " is entry " + std::to_string(i) + "\n  more about it\n"});
  }
  return entries;
}

viewer::glossary::GlossaryIndex loadIndex(const Files& files) {
  std::string problem;
  auto index = viewer::glossary::GlossaryIndex::read(std::make_unique<viewer::glossary::MemoryFile>(files.index),
                                                     std::make_unique<viewer::glossary::MemoryFile>(files.text), problem);
  if (!index) throw std::runtime_error("index did not load: " + problem);
  return std::move(*index);
}

}  // namespace glossary_test

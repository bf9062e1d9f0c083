// Glossary files for tests, laid out here by hand (not by the index builder), so that the reader
// and the builder are each checked against the layout itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/glossary/glossary_index.h"

namespace glossary_test {

struct Record {
  std::string key;
  std::uint32_t offset = 0;
};

// GLOSSARY.IDX for records in the order given, in pages of pageSize.
std::string indexBytes(const std::vector<Record>& records, int pageSize);

// One entry: its key and its text, "\n" standing for CR LF, the headword line included.
struct Entry {
  std::string key;
  std::string text;
};

struct Files {
  std::string text;
  std::string index;
};

// GLOSSARY.TXT with the entries one after the other, and its index (entries in key order).
Files makeGlossary(const std::vector<Entry>& entries, int pageSize);
// n entries K0000, K0001, ... whose text is "K0000 is entry 0" and one indented line.
std::vector<Entry> numberedEntries(int n);
std::string numberedKey(int n);

// The index over the two files held in memory; fails the test when it does not load.
viewer::glossary::GlossaryIndex loadIndex(const Files& files);

}  // namespace glossary_test

// Entry documents: the entry's lines framed by up to four keys on each side.
#include "viewer/glossary/entry_document.h"

#include <gtest/gtest.h>

#include "tests/glossary/glossary_files.h"

namespace viewer::glossary {
namespace {

using glossary_test::Files;
using glossary_test::loadIndex;
using glossary_test::makeGlossary;
using glossary_test::numberedEntries;

// The document's lines with their line ends shown: "|" for CR LF.
std::string linesOf(const LineStore& lines) {
  std::string out;
  for (std::int32_t i = 0; i < lines.count(); ++i) {
    const TextLine line = lines.line(i);
    EXPECT_EQ(line.index, i);
    std::string text(line.text);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.replace(text.size() - 2, 2, "|");
    out += text + "\n";
  }
  return out;
}

struct Built {
  MessageId id;
  std::string word;
  std::string lines;
};

Built build(GlossaryIndex& index, std::string word) {
  LineStore lines;
  const MessageId id = buildEntryDocument(index, word, lines);
  return {id, word, linesOf(lines)};
}

TEST(EntryDocument, FramesTheEntryWithItsNeighbouringKeys) {
  // Pages of 4, 14 records.
  GlossaryIndex index = loadIndex(makeGlossary(numberedEntries(14), 4));
  const std::string entry5 = "K0005 is entry 5|\n  more about it|\n";
  const struct {
    std::string word;
    std::string lines;
  } cases[] = {
      // The first key: no key and no empty line above it.
      {"K0000", "K0000 is entry 0|\n  more about it|\n|\nK0001|\nK0002|\nK0003|\nK0004|\n"},
      // Position 1 of page 0: one key before.
      {"K0001", "K0000|\n|\nK0001 is entry 1|\n  more about it|\n|\nK0002|\nK0003|\nK0004|\nK0005|\n"},
      // Position 1 of page 1: four before, three of them from page 0; four after, from pages 1 and 2.
      {"K0005", "K0001|\nK0002|\nK0003|\nK0004|\n|\n" + entry5 + "|\nK0006|\nK0007|\nK0008|\nK0009|\n"},
      // After the last key: four keys above, nothing below.
      {"ZZZ", "K0009|\nK0010|\nK0011|\nK0012|\n|\nK0013 is entry 13|\n  more about it|\n"},
      // One record after the found one.
      {"k0012", "K0008|\nK0009|\nK0010|\nK0011|\n|\nK0012 is entry 12|\n  more about it|\n|\nK0013|\n"},
  };
  for (const auto& c : cases) {
    const Built built = build(index, c.word);
    EXPECT_EQ(built.id, Ok) << c.word;
    EXPECT_EQ(built.lines, c.lines) << c.word;
  }
  EXPECT_EQ(build(index, "k0005x").word, "K0005");
}

TEST(EntryDocument, PagesBelowFourRecordsShowNoNeighbours) {
  GlossaryIndex index = loadIndex(makeGlossary(numberedEntries(9), 3));
  EXPECT_EQ(build(index, "K0004").lines, "K0004 is entry 4|\n  more about it|\n");
}

TEST(EntryDocument, AnEntryRunsWhileItsLinesBeginWithWhiteSpace) {
  const Files files = makeGlossary({{"APPLE", "Apple\nApricot is no part of it\n"},
                                    {"APRICOT", "Apricot\n\tindented by a tab\n\n  \f\n  after an empty line\nBanana ends it\n"},
                                    {"BANANA", "Banana\n  runs to the end of the file"}},
                                   3);
  GlossaryIndex index = loadIndex(files);
  EXPECT_EQ(build(index, "apples").lines, "Apple|\n");
  EXPECT_EQ(build(index, "apricot").lines, "Apricot|\n        indented by a tab|\n|\n  \f|\n  after an empty line|\n");
  EXPECT_EQ(build(index, "BANANA").lines, "Banana|\n  runs to the end of the file\n");

  // A Ctrl-Z at the start of a line ends the text, and so the entry.
  GlossaryIndex ended = loadIndex(makeGlossary({{"C", "C\n  one\n\x1a  not read\n"}}, 4));
  EXPECT_EQ(build(ended, "C").lines, "C|\n  one|\n");
}

TEST(EntryDocument, NothingAtTheOffsetIsAnEmptyRecord) {
  Files files = makeGlossary({{"A", "A\n"}, {"B", "B\n"}}, 4);
  files.text.resize(3);  // B's entry starts at the end of the text
  GlossaryIndex index = loadIndex(files);
  LineStore lines;
  std::string word = "B";
  EXPECT_EQ(buildEntryDocument(index, word, lines), EmptyRecord);
  Files ctrlZ = makeGlossary({{"A", "\x1a"}}, 4);
  GlossaryIndex atCtrlZ = loadIndex(ctrlZ);
  word = "A";
  EXPECT_EQ(buildEntryDocument(atCtrlZ, word, lines), EmptyRecord);
}

TEST(EntryDocument, AMissingNeighbourPageIsAReadError) {
  Files files = makeGlossary(numberedEntries(9), 4);
  files.index.resize(files.index.size() - 26);  // the last page loses its one record
  GlossaryIndex index = loadIndex(files);
  LineStore lines;
  std::string word = "K0007";
  EXPECT_EQ(buildEntryDocument(index, word, lines), ReadError);
}

}  // namespace
}  // namespace viewer::glossary

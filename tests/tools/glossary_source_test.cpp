// How the index builder reads a GLOSSARY.TXT: keys, entry offsets, line ends and what it refuses.
#include "tools/glossary_source.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(GlossaryKeys, TheHeadwordUpToATabTwoSpacesOrAColon) {
  // A key holds at most 21 characters, so the alphabet stops at U. In "twenty characters ab c" the
  // 21st is a space, which is dropped, leaving 20. Single spaces stay inside a key; two of them
  // end it.
  const struct {
    std::string line;
    std::string key;
  } cases[] = {
      {"apple", "APPLE"},
      {"Apple pie  a pie of apples", "APPLE PIE"},
      {"Delimiter: one of the two", "DELIMITER"},
      {"Screen image\tthe 4000 bytes", "SCREEN IMAGE"},
      {"track file   ", "TRACK FILE"},
      {"x_1 & 3.14", "X_1 & 3.14"},
      {"\x84hnlich \x8e", "\x84HNLICH \x8e"},  // only a to z change
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTU"},
      {"a very long head word: cut", "A VERY LONG HEAD WORD"},
      {"twenty characters ab c", "TWENTY CHARACTERS AB"},  // no space left at the cut
      {":no headword", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(keyOfHeadword(c.line), c.key) << c.line;
}

// Writes each entry as key@offset:line and a space, so that one comparison covers all of them and
// their order.
std::string entriesOf(const GlossarySource& source) {
  std::string out;
  for (const SourceEntry& e : source.entries()) {
    out += e.key + "@" + std::to_string(e.offset) + ":" + std::to_string(e.line) + " ";
  }
  return out;
}

TEST(GlossarySourceScan, EntriesStartAtLinesThatBeginWithoutWhiteSpace) {
  // CR LF, a lone LF and a lone CR each end one line. The first line takes 35 characters and a CR
  // LF, which puts Apple at byte 37.
  const std::string text =
      "  stray text before the first entry\r\n"
      "Apple  a fruit\r\n"
      "  more about apples\r\n"
      "\r\n"
      "\tand a tab\r\n"
      "Banana\n"
      "Cherry\r"
      "\x0b  vertical tab\r\n"
      "Date";
  GlossarySource whole;
  whole.feed(text);
  // Date has no line end, so only finish can tell that its line is complete.
  whole.finish();
  EXPECT_EQ(entriesOf(whole), "APPLE@37:2 BANANA@88:6 CHERRY@95:7 DATE@119:9 ");
  EXPECT_TRUE(whole.problems().empty());
  EXPECT_TRUE(whole.warnings().empty());

  // Fed a byte at a time (a CR LF split between two reads), the result is the same.
  GlossarySource bytewise;
  for (char c : text) bytewise.feed(std::string_view(&c, 1));
  bytewise.finish();
  EXPECT_EQ(entriesOf(bytewise), entriesOf(whole));
}

TEST(GlossarySourceScan, ACtrlZAtTheStartOfALineEndsTheText) {
  GlossarySource source;
  // A Ctrl-Z within a line is ordinary text, so Two is still found at byte 11; the one before
  // Three hides everything after it.
  source.feed("One\r\n  x\x1a\r\nTwo\r\n\x1aThree\r\n");
  source.finish();
  EXPECT_EQ(entriesOf(source), "ONE@0:1 TWO@11:4 ");
}

TEST(GlossarySourceScan, ReportsWhatAnIndexCannotHold) {
  GlossarySource source;
  // The length is given because the NUL would otherwise end the text early.
  source.feed(std::string_view("Good\r\n:empty\r\nNUL\0here\r\n", 24));
  source.finish();
  ASSERT_EQ(source.problems().size(), 2u);
  EXPECT_EQ(source.problems()[0].line, 2u);
  EXPECT_EQ(source.problems()[0].text, "empty key: the headword before the tab, two spaces or colon is empty");
  EXPECT_EQ(source.problems()[1].line, 3u);
  EXPECT_EQ(source.problems()[1].text, "the headword holds a NUL byte, which cannot stand in a key");

  // The source starts counting 20 bytes below 2 GiB, so no huge text is needed. Near's two lines
  // take 6 and 14 bytes, which puts Far exactly on the first offset out of reach.
  GlossarySource far(0x80000000u - 20);
  far.feed("Near\r\n  0123456789\r\nFar\r\n");
  far.finish();
  ASSERT_EQ(far.problems().size(), 1u);
  EXPECT_EQ(far.problems()[0].line, 3u);
  EXPECT_EQ(far.problems()[0].text,
            "the entry starts at byte 2147483648; an index can only point below byte 2147483648 (2 GiB)");
}

TEST(GlossarySourceScan, WarnsOfEntryLinesTheReaderWouldBreak) {
  GlossarySource source;
  // The second line is 2 + 78 = 80 columns wide, which just fits and gives no warning.
  source.feed(std::string(90, 'x') + "\r\n" + "  " + std::string(78, 'y') + "\r\n" + "\t\t\t\t\t\t\t\t\t\t.\r\n");
  source.feed(std::string(100, ' ') + "\r\n");
  source.finish();
  ASSERT_EQ(source.warnings().size(), 3u);
  EXPECT_EQ(source.warnings()[0].line, 1u);
  EXPECT_EQ(source.warnings()[0].text,
            "line is 90 columns wide; the reader breaks it at 80, and the entry ends where the broken part begins");
  EXPECT_EQ(source.warnings()[1].line, 3u);  // ten tabs reach column 80; the full stop is the 81st
  EXPECT_EQ(source.warnings()[2].line, 4u);
}

}  // namespace
}  // namespace tools

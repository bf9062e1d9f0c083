// The F2 key list: its window of keys, the moves at both ends of the window and of the index, and
// leaving it.
#include "viewer/glossary/word_list.h"

#include <ostream>

#include "tests/glossary/glossary_viewer_test.h"
#include "viewer/core/command_loop.h"

namespace viewer::glossary {
namespace {

using glossary_test::Files;
using glossary_test::GlossaryViewerTest;
using glossary_test::makeGlossary;
using glossary_test::numberedEntries;
using glossary_test::numberedKey;

std::string repeat(const std::string& key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key + " ";
  return keys;
}

class WordListTest : public GlossaryViewerTest {
 protected:
  // A glossary of n numbered keys, and the entry of record r on screen.
  void showEntry(int n, int pageSize, int r) {
    writeGlossary(makeGlossary(numberedEntries(n), pageSize));
    writeDocument("START.TXT", "Look at <G " + numberedKey(r) + ">\n");
    start();
    press("Enter");
    ASSERT_EQ(statusName(), "GLOSSARY." + numberedKey(r));
  }

  // The keys on screen as "first..last @row of the highlight".
  std::string listState() const {
    // A row counts as the highlight when it is lit across all 80 columns. Each lit row is added to
    // the text, so two highlights at once cannot pass for one. Empty rows between the first and
    // the last key go unnoticed.
    int first = -1;
    int last = -1;
    std::string lit;
    for (int r = 0; r < 24; ++r) {
      if (!trimmedRow(r).empty()) {
        if (first < 0) first = r;
        last = r;
      }
      if (highlighted(r) == "0-79") lit += " @" + std::to_string(r);
    }
    if (first < 0) return "empty";
    return trimmedRow(first) + ".." + trimmedRow(last) + lit;
  }
};

struct ListCase {
  int records;
  int pageSize;
  int shown;
  std::string keys;
  std::string state;
  int beeps;
};

// GoogleTest calls this to describe a case; without it the parameter would be printed as raw
// bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
  *out << c.records << " records in pages of " << c.pageSize << ", entry " << c.shown << ", keys: " << c.keys;
}

class WordListMoves : public WordListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WordListMoves, ShowTheKeysAroundTheHighlight) {
  const ListCase& c = GetParam();
  showEntry(c.records, c.pageSize, c.shown);
  press("F2 " + c.keys);
  EXPECT_EQ(listState(), c.state);
  EXPECT_EQ(terminal.beeps(), c.beeps);
}

// The current key opens on row 12 if enough keys come before it: for record 100, row 0 has 100 -
// 12 = 88 and row 23 has 88 + 23 = 111. PgDn and PgUp move by 24 and keep the row: 3 PgDn reach
// record 172, with 172 - 12 = 160 on top. End puts the last key on row 12, so 999 - 12 = 987 is on
// top. A move that can go no further beeps and leaves the list as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, WordListMoves,
    ::testing::Values(
        ListCase{1000, 50, 100, "", "K0088..K0111 @12", 0},
        ListCase{1000, 50, 5, "", "K0000..K0023 @5", 0},  // the back move stops at record 0
        ListCase{1000, 50, 100, repeat("Down", 11), "K0088..K0111 @23", 0},
        ListCase{1000, 50, 100, repeat("Down", 12), "K0089..K0112 @23", 0},  // scrolls by one row
        ListCase{1000, 50, 100, repeat("Up", 13), "K0087..K0110 @0", 0},
        // Down on the last key of the window (record 149) loads the next window, the new key
        // again on row 23.
        ListCase{200, 50, 0, repeat("Down", 149), "K0126..K0149 @23", 0},
        ListCase{200, 50, 0, repeat("Down", 150), "K0127..K0150 @23", 0},
        ListCase{1000, 50, 100, repeat("PgDn", 3), "K0160..K0183 @12", 0},
        ListCase{1000, 50, 100, repeat("PgDn", 4), "K0184..K0207 @12", 0},  // loaded anew
        ListCase{1000, 50, 100, repeat("PgUp", 3), "K0016..K0039 @12", 0},
        ListCase{1000, 50, 100, "Home", "K0000..K0023 @0", 0},
        ListCase{1000, 50, 100, "Home Home", "K0000..K0023 @0", 1},
        ListCase{1000, 50, 0, "Up", "K0000..K0023 @0", 1},
        ListCase{1000, 50, 0, "PgUp", "K0000..K0023 @0", 1},
        ListCase{1000, 50, 100, "End", "K0987..K0999 @12", 0},
        ListCase{1000, 50, 100, "End End Down PgDn", "K0987..K0999 @12", 3},
        ListCase{1000, 50, 100, "End PgUp", "K0963..K0986 @12", 0},
        ListCase{30, 50, 0, "End", "K0017..K0029 @12", 0},  // rows 13 to 23 empty
        // Fewer keys than rows: PgUp and PgDn move the highlight to the first and the last key.
        ListCase{10, 4, 3, "PgDn", "K0000..K0009 @9", 0},
        ListCase{10, 4, 3, "PgDn PgDn", "K0000..K0009 @9", 1},
        ListCase{10, 4, 3, "PgUp", "K0000..K0009 @0", 0},
        ListCase{10, 4, 9, "Down", "K0000..K0009 @9", 1},
        ListCase{10, 4, 3, "a", "K0000..K0009 @3", 1}));

TEST_F(WordListTest, LoadsWholeRunsAroundTheCurrentRecord) {
  const Files files = makeGlossary(numberedEntries(1000), 50);
  GlossaryIndex index = glossary_test::loadIndex(files);
  KeyListWindow window;
  // Runs of 50 are loaded from record 40, which is no page boundary. Two would give 100 keys,
  // fewer than the 120 passed in, so there is a third, and the window ends at 40 + 150 - 1 = 189.
  ASSERT_EQ(buildListWindow(index, 40, 100, 12, 120, window), Ok);
  EXPECT_EQ(window.items.front().number, 40);
  EXPECT_EQ(window.items.back().number, 189);
  // The current position counts from the start of the window, not of the index: K0100 is at 60
  // here.
  EXPECT_EQ(window.items[static_cast<std::size_t>(window.current)].text, "K0100");
  EXPECT_EQ(window.row(), 12);
}

TEST_F(WordListTest, ShowsThePromptOnTheStatusRow) {
  showEntry(40, 8, 20);
  press("F2");
  EXPECT_EQ(row(24).substr(1, 78), WordListPrompt);
  EXPECT_EQ(attrAt(24, 0), 0x07);
  EXPECT_EQ(attrAt(24, 1), 0x70);
}

TEST_F(WordListTest, BackLeavesTheEntryAsItWas) {
  showEntry(40, 8, 20);
  const std::string entry = page() + row(24);
  // Two moves come first, so that leaving must bring back K0020 and not the key under the
  // highlight. Left closes the list without also going back in the history, whose one entry stays.
  for (const char* back : {"Esc", "Left"}) {
    press(std::string("F2 Down Down ") + back);
    EXPECT_EQ(page() + row(24), entry) << back;
  }
  EXPECT_EQ(viewer.history.size(), 1u);
}

TEST_F(WordListTest, ChoosingReplacesTheEntryWithoutAHistoryEntry) {
  showEntry(40, 8, 20);
  // Each list opens on the entry now shown: down 1 from 20 is 21, down 2 is 23, up 1 is 22. Enter,
  // F2 and Right all choose.
  press("F2 Down Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.K0021");
  press("F2 Down Down F2");
  EXPECT_EQ(statusName(), "GLOSSARY.K0023");
  press("F2 Up Right");
  EXPECT_EQ(statusName(), "GLOSSARY.K0022");
  // A choice from the list writes no track record; the one LOOKUP comes from the link.
  EXPECT_EQ(track, (std::vector<std::string>{"START.TXT BOOT", "K0020 LOOKUP"}));
  // Going back skips the entries that were replaced.
  press("Left");
  EXPECT_EQ(statusName(), "START.TXT");
}

TEST_F(WordListTest, IsOfferedOnlyOnAGlossaryEntry) {
  writeGlossary(makeGlossary(numberedEntries(10), 4));
  writeDocument("START.TXT", "Plain text\n");
  start();
  const std::string before = page();
  press("F2");
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(page(), before);
}

TEST_F(WordListTest, AChosenEntryThatCannotBeShownEndsTheProgram) {
  Files files = makeGlossary(numberedEntries(10), 4);
  // The text now ends where K0005 begins: K0004 can still be shown, but the next key has nothing
  // to read.
  files.text.resize(files.text.find("K0005"));
  writeGlossary(files);
  writeDocument("START.TXT", "<G K0004>\n");
  start();
  press("Enter");
  // Space answers the message box. The keys are handed over inside the try so that ProgramExit is
  // caught here; if they run out without it, FAIL is reached.
  terminal.pressKeys("F2 Down Enter Space");
  try {
    while (terminal.keysLeft() > 0) dispatchKey(viewer, viewer.keyboard().waitKey());
    FAIL() << "the program went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_TRUE(messageShown("Empty record"));
}

}  // namespace
}  // namespace viewer::glossary

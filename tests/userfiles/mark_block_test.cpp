// Marking a block of lines (F5) and writing it to CLIP.TXT.
#include <gtest/gtest.h>

#include "tests/userfiles/user_files_fixture.h"

namespace testing_support {
namespace {

// \x18 and \x19 are the up and down arrows of code page 437.
const std::string MarkingStatus = "Append: A;  Overwrite: O;  Esc, Home, End, \x18, \x19, PgUp, PgDn;";

class MarkTest : public UserFilesTest {
 protected:
  void startOn(int lines) {
    writeDocument("START.TXT", numberedLines(lines));
    start();
  }
  // Presses + until the cursor stands on line n (the document has no links).
  void cursorTo(int n) {
    std::string keys;
    for (int i = 0; i <= n; ++i) keys += "+ ";
    press(keys);
  }
  // The leading "\r\n" sets a clip off from the one before it. The path stands in angle brackets,
  // so the heading is a link back to the document.
  std::string heading(const std::string& name = "START.TXT") const {
    return "\r\n==== <" + dir.path() + "/" + name + ">\r\n";
  }
  // Both ends are included, and line numbers start at 0.
  static std::string lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
  // The rows shown in highlightAttr across the whole row when the last key was read.
  std::vector<int> blockRowsAtLastKey() const {
    const platform::ScreenImage& shown = terminal.displaysAtKeys().back();
    std::vector<int> rows;
    for (int r = 0; r < 24; ++r) {
      bool all = true;
      // All 80 columns must be highlighted, so a highlighted link does not count as a block row.
      // Row 24 is the status row and is left out.
      for (int c = 0; c < 80; ++c) all = all && shown.attribute(r, c) == 0x70;
      if (all) rows.push_back(r);
    }
    return rows;
  }
};

TEST_F(MarkTest, F5ThenAAppendsTheCurrentLine) {
  startOn(30);
  cursorTo(4);
  press("F5 A");
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + "line 4\r\n");
}

TEST_F(MarkTest, TheBlockRunsFromTheAnchorToTheCursor) {
  startOn(30);
  cursorTo(10);
  press("F5 Up Up Up Down Down Down Down Down A");
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + lines(10, 12));
  EXPECT_EQ(blockRowsAtLastKey(), (std::vector<int>{10, 11, 12}));
  std::string status(80, ' ');
  status.replace((80 - MarkingStatus.size()) / 2, MarkingStatus.size(), MarkingStatus);
  EXPECT_EQ(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 24), status);
}

TEST_F(MarkTest, TheBlockGrowsUpwardsToo) {
  startOn(30);
  cursorTo(10);
  press("F5 Up Up Up O");
  // The lines are written in document order although the cursor stands above the anchor.
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + lines(7, 10));
  EXPECT_EQ(blockRowsAtLastKey(), (std::vector<int>{7, 8, 9, 10}));
}

// A UTF-8 document is clipped as it is shown: the CP437 bytes of its characters and stand-ins.
TEST_F(MarkTest, AUtf8DocumentIsClippedAsShown) {
  // The literal is split after \x9C because C, a and f are hex digits and would be read as part of
  // the escape.
  writeDocument("START.TXT", "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x94 na\xC3\xAFve\n");
  start();
  press("F5 A");
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + "\"Caf\x82\" - na\x8Bve\r\n");
}

TEST_F(MarkTest, MovesPastTheEndsBeepAndChangeNothing) {
  startOn(10);
  press("F5 Up Home PgUp A");
  EXPECT_EQ(terminal.beeps(), 3);
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + lines(0, 0));

  cursorTo(9);
  // Counted afresh, since the first half has already beeped three times.
  const int before = terminal.beeps();
  press("F5 Down End PgDn O");
  EXPECT_EQ(terminal.beeps() - before, 3);
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + lines(9, 9));
}

TEST_F(MarkTest, PagesMoveWithTheBlock) {
  startOn(100);
  cursorTo(20);
  press("F5 PgDn Down Down A");
  // PgDn puts the cursor on the last line of the next page, line 47; the page then scrolls twice.
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + lines(20, 49));
  EXPECT_EQ(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 0).substr(0, 7), "line 26");
  EXPECT_EQ(blockRowsAtLastKey().size(), 24u);
}

TEST_F(MarkTest, OverwriteReplacesTheFileAndAppendOverwritesItsCtrlZ) {
  startOn(10);
  dir.write("CLIP.TXT", "old clips\r\n\x1a");
  press("F5 A");
  // The appended heading starts where the Ctrl-Z stood, and no new Ctrl-Z is written after the
  // clip.
  EXPECT_EQ(dir.read("CLIP.TXT"), "old clips\r\n" + heading() + lines(0, 0));
  press("F5 Down o");
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + lines(0, 1));
}

TEST_F(MarkTest, EscWritesNothingAndShowsThePageReached) {
  startOn(100);
  press("F5 PgDn Esc");
  EXPECT_FALSE(dir.exists("CLIP.TXT"));
  EXPECT_EQ(trimmedRow(0), "line 24");
  EXPECT_EQ(row(24).substr(7, 12), "Screen 2 of ");
  EXPECT_EQ(highlighted(0), "");
}

TEST_F(MarkTest, EscWithoutMovingShowsThePageAsBefore) {
  // The link gives the page a highlight of its own, which has to be back once the marking ends.
  writeDocument("START.TXT", "a <LINK.TXT> b\n" + numberedLines(5));
  start();
  const platform::ScreenImage before = terminal.display();
  press("F5 Esc");
  EXPECT_EQ(terminal.display(), before);
}

TEST_F(MarkTest, TheHeadingNamesTheDocumentInItsDirectory) {
  writeDocument("START.TXT", "<CD BOOK>\n");
  writeDocument("BOOK/START.TXT", "In the book\n");
  start();
  press("Enter F5 A");
  EXPECT_EQ(dir.read("CLIP.TXT"), heading("BOOK/START.TXT") + "In the book\r\n");
}

TEST_F(MarkTest, AScreenImageIsMarkedAsText) {
  std::string image;
  // Builds 25 rows of 80 cells, each a character followed by its attribute byte, 4000 bytes in
  // all. Every row has its own letter, so the clip shows which rows were taken.
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      image += c < 5 ? static_cast<char>('a' + r) : ' ';
      image += '\x1E';
    }
  }
  dir.write("START.TXT", image);
  start();
  const platform::ScreenImage before = terminal.display();
  press("F5 End A");
  // End reaches row 23, the last text row, so the clip stops at 'x' and the 'y' of row 24 is not
  // in it. The blanks that fill each row to 80 columns are dropped.
  EXPECT_EQ(dir.read("CLIP.TXT"), heading() + "aaaaa\r\nbbbbb\r\nccccc\r\nddddd\r\n" +
                                      [] {
                                        std::string rest;
                                        for (char c = 'e'; c <= 'x'; ++c) rest += std::string(5, c) + "\r\n";
                                        return rest;
                                      }());
  EXPECT_EQ(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 0).substr(0, 6), "aaaaa ");
  EXPECT_EQ(terminal.display(), before) << "the image comes back as it was";
}

TEST_F(MarkTest, AFailedClipShowsMessage7AndLeavesTheFile) {
  startOn(10);
  for (const char* keys : {"F5 A x", "F5 O x"}) {
    for (platform::FileStep step : {platform::FileStep::Write, platform::FileStep::Sync,
                                    platform::FileStep::Close}) {
      // Written anew each round, so that no round depends on what the one before left behind.
      dir.write("CLIP.TXT", "old clips\r\n\x1a");
      failingSteps = {step};
      press(keys);
      EXPECT_EQ(lastMessage(), "CLIP.TXT: write error, disk full ?") << keys;
      EXPECT_EQ(dir.read("CLIP.TXT"), "old clips\r\n\x1a") << keys << static_cast<int>(step);
    }
  }
  // Overwriting builds the new clip in a temporary file and renames it over the old one. If the
  // rename fails, the old clips must remain and the temporary file must go.
  failingSteps = {platform::FileStep::Rename};
  press("F5 O x");
  EXPECT_EQ(dir.read("CLIP.TXT"), "old clips\r\n\x1a");
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"CLIP.TXT", "START.TXT"})) << "no temporary file stays";
}

TEST_F(MarkTest, AClipFileThatCannotBeOpenedIsReported) {
  startOn(10);
  dir.makeDirectory("CLIP.TXT");
  press("F5 A x");
  EXPECT_EQ(lastMessage(), "CLIP.TXT: file not found");
  EXPECT_EQ(trimmedRow(0), "line 0");
}

}  // namespace
}  // namespace testing_support

/*
 * Draws text, fills and boxes on a Screen and reads the cells back from its image. Drawing changes
 * the image alone; a refresh carries rows to the terminal, which is why some tests look at both.
 * Cells not yet drawn on read as 0, and the tests use that to find where a run or box ends.
 */
#include "viewer/console/screen.h"

#include <gtest/gtest.h>

#include "platform/terminal/memory_terminal.h"

namespace viewer {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  platform::MemoryTerminal terminal;
  Screen screen{terminal};
  std::uint8_t ch(int r, int c) const { return screen.image.character(r, c); }
  std::uint8_t at(int r, int c) const { return screen.image.attribute(r, c); }
};

TEST_F(ScreenTest, RunsPastColumn79GoOnAtTheNextRow) {
  // Ten of the 20 characters fit in columns 70 to 79 of row 3; the other ten take columns 0 to 9
  // of row 4.
  screen.putText(std::string(20, 'x'), 3, 70, 20, 0x1E);
  EXPECT_EQ(ch(3, 69), 0);
  EXPECT_EQ(ch(3, 70), 'x');
  EXPECT_EQ(ch(3, 79), 'x');
  EXPECT_EQ(ch(4, 9), 'x');
  EXPECT_EQ(at(4, 9), 0x1E);
  EXPECT_EQ(ch(4, 10), 0);
  // The low byte 0x41 is the 'A'. 1920 cells are 24 rows of 80, so the last one filled is row 23,
  // column 79.
  screen.fillCells(0x0741, 0, 0, 1920);
  EXPECT_EQ(ch(23, 79), 'A');
  EXPECT_EQ(ch(24, 0), 0);
}

TEST_F(ScreenTest, RunsStopAtTheLastCellAndZeroCountsDoNothing) {
  const ScreenImage before = screen.image;
  screen.putText("abc", 5, 5, 0, 0x07);
  screen.fillCells(0x0741, 5, 5, 0);
  screen.refreshRows(0, 0);
  EXPECT_EQ(screen.image, before);
  EXPECT_TRUE(terminal.takeRefreshedRows().empty());
  // Just two cells are left from column 78 of the last row, so 498 of the 500 are dropped.
  screen.fillCells(0x0742, 24, 78, 500);
  EXPECT_EQ(ch(24, 79), 'B');
  screen.fillCells(0x0742, 30, 0, 10);  // outside the image: nothing
  screen.putText("zz", -1, 0, 0x07);
}

TEST_F(ScreenTest, PutTextWritesNulsAndPadsShortText) {
  // The explicit length keeps the NUL and the 'b' in the string. Three characters in a width of 5
  // leave two cells to pad.
  screen.putText(std::string("a\0b", 3), 0, 0, 5, 0x07);
  EXPECT_EQ(ch(0, 1), 0);
  EXPECT_EQ(ch(0, 2), 'b');
  EXPECT_EQ(ch(0, 4), ' ');
}

TEST_F(ScreenTest, DoubleBoxHasItsFrame) {
  // Top row, left column, height, width: 3 rows from 11 end at 13, and 20 columns from 30 end at
  // 49.
  screen.drawBox(11, 30, 3, 20, 0x70, 2);
  EXPECT_EQ(ch(11, 30), 0xC9);
  for (int c = 31; c <= 48; ++c) EXPECT_EQ(ch(11, c), 0xCD);
  EXPECT_EQ(ch(11, 49), 0xBB);
  EXPECT_EQ(ch(12, 30), 0xBA);
  EXPECT_EQ(ch(12, 31), ' ');
  EXPECT_EQ(ch(12, 49), 0xBA);
  EXPECT_EQ(ch(13, 30), 0xC8);
  EXPECT_EQ(ch(13, 40), 0xCD);
  EXPECT_EQ(ch(13, 49), 0xBC);
  for (int r = 11; r <= 13; ++r)
    for (int c = 30; c <= 49; ++c) EXPECT_EQ(at(r, c), 0x70);
  EXPECT_EQ(at(12, 50), 0);
}

TEST_F(ScreenTest, SingleBoxHasItsFrame) {
  screen.drawBox(0, 0, 3, 3, 0x07, 1);
  EXPECT_EQ(ch(0, 0), 0xDA);
  EXPECT_EQ(ch(0, 1), 0xC4);
  EXPECT_EQ(ch(0, 2), 0xBF);
  EXPECT_EQ(ch(1, 0), 0xB3);
  EXPECT_EQ(ch(2, 0), 0xC0);
  EXPECT_EQ(ch(2, 2), 0xD9);
}

TEST_F(ScreenTest, RefreshSendsOnlyTheRowsAsked) {
  screen.putText("hello", 24, 0, 0x07);
  screen.putText("world", 3, 0, 0x07);
  screen.refreshRows(24, 1);
  EXPECT_EQ(terminal.takeRefreshedRows(), std::vector<int>{24});
  EXPECT_EQ(terminal.rowText(24).substr(0, 5), "hello");
  EXPECT_EQ(terminal.rowText(3).substr(0, 5), std::string(5, '\0'));
}

TEST_F(ScreenTest, CursorSaveAndRestoreAreLeftAloneInGraphicsMode) {
  screen.setCursor(3, 4, CursorShape::Block);
  screen.saveCursor();
  screen.setCursor(10, 10, CursorShape::Hidden);
  screen.restoreCursor();
  EXPECT_EQ(terminal.cursorRow(), 3);
  EXPECT_EQ(terminal.cursorShape(), CursorShape::Block);
  screen.graphicsMode = true;
  screen.setCursor(7, 7, CursorShape::Normal);
  screen.saveCursor();
  screen.setCursor(1, 1, CursorShape::Hidden);
  screen.restoreCursor();
  // Row 7 here would mean that both calls had worked in graphics mode, row 3 that restoreCursor
  // alone had brought back the earlier save.
  EXPECT_EQ(terminal.cursorRow(), 1);
  EXPECT_EQ(terminal.cursorShape(), CursorShape::Hidden);
}

}  // namespace
}  // namespace viewer

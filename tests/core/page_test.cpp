// The page and the status row as the user sees them on the in-memory terminal.
#include "viewer/core/page.h"

#include "tests/support/viewer_fixture.h"

namespace viewer {
namespace {

using testing_support::numberedLines;
using testing_support::ViewerTest;

// Adds nothing to ViewerTest; it only groups these tests under their own name.
class PageTest : public ViewerTest {};


// Rows 0 to 23 hold text and row 24 is the status row, so 30 lines make two screens of 24 and 6.
TEST_F(PageTest, ThirtyLineDocumentShowsItsFirstPageAndCounter) {
  writeDocument("START.TXT", numberedLines(30));
  start();
  EXPECT_EQ(trimmedRow(0), "line 0");
  EXPECT_EQ(trimmedRow(23), "line 23");
  const std::string status = row(24);
  // 19h is the down arrow of CP437 and 18h the up arrow. Columns 3 and 4 tell that more follows
  // below, columns 75 and 76 that there is more above.
  EXPECT_EQ(status.substr(3, 2), "\x19\x19");
  // The comparison stops after 22 characters, so it sees just the first seven of the name.
  EXPECT_EQ(status.substr(7, 22), "Screen 1 of 2  START.T");
  EXPECT_EQ(status.substr(58, 15), "F1=HELP F6=MARK");
  EXPECT_EQ(status.substr(75, 2), "  ");
  // Columns 0-6 and 73-79 are blank in textAttr, 7-72 in statusAttr.
  EXPECT_EQ(attrAt(24, 6), 0x07);
  EXPECT_EQ(attrAt(24, 7), 0x70);
  EXPECT_EQ(attrAt(24, 72), 0x70);
  EXPECT_EQ(attrAt(24, 73), 0x07);
  // No link on the first page: no highlight, no active cursor.
  EXPECT_FALSE(viewer.currentDocument.cursorActive);
  for (int r = 0; r < 24; ++r) EXPECT_EQ(highlighted(r), "") << r;
}

TEST_F(PageTest, SecondPageShowsTheRestAndTheUpArrows) {
  writeDocument("START.TXT", numberedLines(30));
  start();
  // Moves by a full page even though only six lines are left; the page is not pulled back to fill
  // the rows.
  press("PgDn");
  EXPECT_EQ(trimmedRow(0), "line 24");
  EXPECT_EQ(trimmedRow(5), "line 29");
  for (int r = 6; r < 24; ++r) EXPECT_EQ(trimmedRow(r), "") << r;
  EXPECT_EQ(row(24).substr(7, 14), "Screen 2 of 2 ");
  EXPECT_EQ(row(24).substr(75, 2), "\x18\x18");
  EXPECT_EQ(row(24).substr(3, 2), "  ");
}

TEST_F(PageTest, LongNameStaysInsideTheStatusField) {
  const std::string name = std::string(196, 'n') + ".TXT";
  writeDocument(name, numberedLines(30));
  start(name);
  // The name runs under the key hint; columns 73 to 79 keep their blanks and marks.
  EXPECT_EQ(row(24), "   \x19\x19  Screen 1 of 2  " + std::string(36, 'n') + "F1=HELP F6=MARK       ");
  EXPECT_EQ(attrAt(24, 73), 0x07);
  EXPECT_EQ(attrAt(24, 79), 0x07);
  press("PgDn");
  // Column 72 is the last letter of the key hint, so the string also shows that the name left the
  // hint whole.
  EXPECT_EQ(row(24).substr(72), "K  \x18\x18   ");
}

TEST_F(PageTest, ShortDocumentShowsNoArrows) {
  // The most lines that still fit on one page: one more would need a second screen.
  writeDocument("START.TXT", numberedLines(24));
  start();
  EXPECT_EQ(row(24).substr(3, 2), "  ");
  EXPECT_EQ(row(24).substr(75, 2), "  ");
}

TEST_F(PageTest, FirstLinkOfTheFirstScreenIsHighlighted) {
  writeDocument("START.TXT", "Welcome\nRead <CHAPTER1.TXT> first, then <CHAPTER2.TXT>.\n");
  start();
  // The range is inclusive and takes in the angle brackets: the link starts at column 5 and is 14
  // characters long.
  EXPECT_EQ(highlighted(1), "5-18");
  EXPECT_EQ(viewer.linkHighlight.row, 1);
}

TEST_F(PageTest, LinkArgumentPlacesTheCursor) {
  std::string text = numberedLines(60);
  writeDocument("LONG.TXT", text);
  struct Case {
    const char* argument;
    std::int32_t cursorLine;
    std::int32_t top;
  };
  for (const Case& c : {Case{"2", 24, 24}, Case{"2 5", 28, 24}, Case{"0", 0, 0}, Case{"x", 0, 0},
                        Case{"9", 0, 0}, Case{"3 1", 48, 48}, Case{"-LINE 33", 33, 24},
                        Case{"-nowhere", 0, 0}, Case{"-", 0, 0}}) {
    const auto in = platform::DirectoryHandle::open(dir.path());
    // Opened anew for each case, so that no cursor or top is carried over from the one before.
    ASSERT_EQ(openDocument(viewer.currentDocument, *in, "LONG.TXT", DocKind::Text), Ok);
    showDocument(viewer, c.argument);
    EXPECT_EQ(viewer.currentDocument.cursorLine, c.cursorLine) << c.argument;
    EXPECT_EQ(viewer.currentDocument.top, c.top) << c.argument;
  }
  // A search that finds nothing still stores its pattern, and the bare dash that came after it
  // left that pattern alone.
  EXPECT_EQ(viewer.searchPattern, "nowhere");
}

TEST_F(PageTest, SearchArgumentHighlightsTheMatch) {
  writeDocument("START.TXT", "intro\nThe Chapter begins\n");
  start();
  showDocument(viewer, "-chapter");
  viewer.screen().refreshAll();
  EXPECT_EQ(highlighted(1), "4-10");
  EXPECT_EQ(viewer.searchPattern, "chapter");
}

TEST_F(PageTest, LineWithoutLinkHighlightsTheWholeRow) {
  writeDocument("START.TXT", numberedLines(30));
  start();
  showDocument(viewer, "2");
  viewer.screen().refreshAll();
  EXPECT_EQ(highlighted(0), "0-79");
}

TEST_F(PageTest, GlossaryDocumentNameShowsWithItsPrefix) {
  writeDocument("START.TXT", "x\n");
  start();
  // Only the kind and path are replaced; the lines are still those of START.TXT, which is why the
  // counter says 1 of 1.
  viewer.currentDocument.kind = DocKind::Glossary;
  viewer.currentDocument.path = "COMPUTER";
  redrawPage(viewer);
  EXPECT_EQ(row(24).substr(7, 31), "Screen 1 of 1  GLOSSARY.COMPUTE");
}

TEST_F(PageTest, LongLineIsWrappedSoNothingIsCut) {
  writeDocument("START.TXT", std::string(120, 'w') + "\n");
  start();
  // The line is wrapped at 80 when it is read, so nothing is cut on the page.
  EXPECT_EQ(row(24).substr(78, 2), "  ");
  // The 120 characters split into 80 on row 0 and the remaining 40 here.
  EXPECT_EQ(trimmedRow(1), std::string(40, 'w'));
}

TEST_F(PageTest, ColumnWindowTable) {
  EXPECT_EQ(columnWindow(-1, 5), 0);
  EXPECT_EQ(columnWindow(3, 70), 0);
  EXPECT_EQ(columnWindow(70, 90), 32);
  // The window moves in steps of 32 and is 80 columns wide. From 64 it would reach only column
  // 143, short of 150, so 96 is the first step that covers the range.
  EXPECT_EQ(columnWindow(100, 150), 96);
  EXPECT_EQ(columnWindow(10, 200), 0);     // wider than 80: by its start
  EXPECT_EQ(columnWindow(230, 400), 192);  // start of 224 or more
}

// A 4000-byte image: a cyan-on-blue screen with links on rows 3 and 5, the other rows blank.
std::string screenImage() {
  std::string bytes(4000, '\0');
  for (int cell = 0; cell < 2000; ++cell) {
    bytes[2 * cell] = ' ';
    bytes[2 * cell + 1] = 0x13;
  }
  auto put = [&](int row, int column, std::string_view text) {
    // Writes only the character bytes, so the text keeps the attribute 0x13 set above.
    for (std::size_t i = 0; i < text.size(); ++i) bytes[2 * (80 * row + column + i)] = text[i];
  };
  put(3, 10, "<ONE.TXT>");
  put(5, 20, "<TWO.TXT>");
  put(24, 0, "bottom row");
  return bytes;
}

TEST_F(PageTest, ScreenDocumentFillsAllRowsAndBlinksItsLink) {
  dir.write("TITLE.SCR", screenImage());
  start("TITLE.SCR");
  EXPECT_EQ(viewer.currentDocument.kind, DocKind::Screen);
  // A screen image takes row 24 as well, so no status row is drawn over it.
  EXPECT_EQ(trimmedRow(24), "bottom row");
  // 0x80 is the blink bit of a text attribute; the colors below it stay as the image has them. The
  // link covers columns 10 to 18, and column 19 checks that the blinking stops there.
  EXPECT_EQ(attrAt(3, 10), 0x13 | 0x80);
  EXPECT_EQ(attrAt(3, 18), 0x13 | 0x80);
  EXPECT_EQ(attrAt(3, 19), 0x13);
  // Down goes from link to link, passing over the blank row 4, and the link it leaves gets its
  // plain attribute back.
  press("Down");
  EXPECT_EQ(attrAt(3, 10), 0x13);
  EXPECT_EQ(attrAt(5, 20), 0x13 | 0x80);
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(PageTest, ScreenDocumentRefusesPageKeys) {
  dir.write("TITLE.SCR", screenImage());
  start("TITLE.SCR");
  press("PgUp PgDn Home End");
  // One beep for each of the four keys.
  EXPECT_EQ(terminal.beeps(), 4);
}

TEST_F(PageTest, ScreenDocumentEmptyCursorRowShowsTheBlockCursor) {
  dir.write("TITLE.SCR", screenImage());
  start("TITLE.SCR");
  press("+");  // from the link on row 3 to the blank row 4
  // Unlike Down, this key moves by a single row, so the cursor can rest where there is no link to
  // blink.
  ASSERT_EQ(viewer.currentDocument.cursorLine, 4);
  EXPECT_EQ(terminal.cursorRow(), 4);
  EXPECT_EQ(terminal.cursorColumn(), 0);
  EXPECT_EQ(terminal.cursorShape(), CursorShape::Block);
}

}  // namespace
}  // namespace viewer

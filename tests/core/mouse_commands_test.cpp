// The mouse in the command loop, on the memory terminal: clicks on links, on the status row's
// arrows and on nothing, the wheel, and clicks where only keys are read.
#include "viewer/core/mouse_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/viewer_fixture.h"
#include "viewer/core/command_loop.h"

namespace viewer {
namespace {

using platform::MouseAction;

class MouseTest : public testing_support::ViewerTest {
 protected:
  void SetUp() override {
    writeDocument("START.TXT", "see <A.TXT> and <B.TXT>\nplain text\n  <C.TXT>\n");
    for (const std::string name : {"A", "B", "C"}) writeDocument(name + ".TXT", "This is " + name + "\n");
  }
  // Runs the scripted keys and mouse events one by one through the command loop's read and dispatch.
  void run() {
    while (terminal.keysLeft() > 0) dispatchInput(viewer, viewer.keyboard().waitInput());
  }
  void clickOnce(int row, int column) {
    terminal.click(row, column);
    run();
  }
};

TEST_F(MouseTest, AClickOnAnyCellOfALinkHighlightsAndFollowsIt) {
  struct Case {
    int row;
    int column;
    const char* document;
    const char* highlight;  // of the link on row 0 after going back, "" for C.TXT on row 2
  };
  const Case cases[] = {
      {0, 4, "A.TXT", "4-10"},  {0, 7, "A.TXT", "4-10"},   {0, 10, "A.TXT", "4-10"},
      {0, 16, "B.TXT", "16-22"}, {0, 22, "B.TXT", "16-22"}, {2, 2, "C.TXT", ""},
  };
  for (const Case& c : cases) {
    start();
    clickOnce(c.row, c.column);
    EXPECT_EQ(viewer.currentDocument.path, c.document) << c.row << "," << c.column;
    EXPECT_EQ(trimmedRow(0), std::string("This is ") + c.document[0]);
    // Going back shows that the clicked link became the current one before it was followed.
    press("Esc");
    EXPECT_EQ(highlighted(0), c.highlight) << c.row << "," << c.column;
    if (c.row == 2) {
      EXPECT_EQ(highlighted(2), "2-8");
    }
  }
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(MouseTest, AClickOnNothingThatActsDoesNothingAtAll) {
  start();
  const ScreenImage before = terminal.display();
  // Beside a link, between links, a line without one, below the document, the status text.
  for (const auto& [row, column] : {std::pair{0, 3}, {0, 11}, {0, 23}, {1, 2}, {2, 9}, {10, 40}, {24, 20}}) {
    clickOnce(row, column);
    EXPECT_EQ(viewer.currentDocument.path, "START.TXT") << row << "," << column;
  }
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_EQ(terminal.display(), before) << "not even the highlight moved";
}

TEST_F(MouseTest, TheWheelMovesBetweenLinksAsUpAndDownDo) {
  start();
  terminal.useMouse(MouseAction::WheelDown, 5, 5);
  run();
  EXPECT_EQ(highlighted(0), "16-22");
  terminal.useMouse(MouseAction::WheelDown, 5, 5);
  run();
  EXPECT_EQ(highlighted(2), "2-8");
  terminal.useMouse(MouseAction::WheelUp, 5, 5);
  terminal.useMouse(MouseAction::WheelUp, 5, 5);
  run();
  EXPECT_EQ(highlighted(0), "4-10");
  terminal.useMouse(MouseAction::WheelUp, 5, 5);
  run();
  EXPECT_EQ(terminal.beeps(), 1) << "refused as Up is on the first link of the first page";
  EXPECT_EQ(viewer.currentDocument.path, "START.TXT");
}

TEST_F(MouseTest, TheStatusRowArrowsTurnThePageWhereTheyAreShown) {
  writeDocument("LONG.TXT", testing_support::numberedLines(60));
  start("LONG.TXT");
  EXPECT_EQ(row(24).substr(3, 2), "\x19\x19");
  clickOnce(24, 76);  // where the up arrows stand on the last page: nothing yet
  EXPECT_EQ(trimmedRow(0), "line 0");
  clickOnce(24, 3);
  EXPECT_EQ(trimmedRow(0), "line 24");
  clickOnce(24, 4);
  EXPECT_EQ(trimmedRow(0), "line 48");
  EXPECT_EQ(row(24).substr(75, 2), "\x18\x18");
  clickOnce(24, 3);  // no down arrows on the last page
  EXPECT_EQ(trimmedRow(0), "line 48");
  clickOnce(24, 75);
  EXPECT_EQ(trimmedRow(0), "line 24");
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(MouseTest, AScreenImageHasLinksOnAllItsRowsAndNoStatusRow) {
  std::string image(4000, '\0');
  for (int cell = 0; cell < 2000; ++cell) image[2 * cell + 1] = 0x07;
  const std::string link = "<B.TXT>";
  for (std::size_t i = 0; i < link.size(); ++i) image[2 * (80 * 24 + 3 + i)] = link[i];
  dir.write("TITLE.SCR", image);
  start("TITLE.SCR");
  clickOnce(24, 9);
  EXPECT_EQ(viewer.currentDocument.path, "B.TXT");
}

TEST_F(MouseTest, WhereOnlyKeysAreReadAClickIsDropped) {
  start();
  // The search prompt reads keys: the click neither ends it nor follows the link beneath it.
  terminal.pressKeys("F");
  terminal.click(0, 5);
  terminal.typeText("plain");
  terminal.pressKeys("Enter");
  run();
  EXPECT_EQ(viewer.currentDocument.path, "START.TXT");
  EXPECT_EQ(highlighted(1), "0-4");
}

TEST_F(MouseTest, TheCommandLoopTakesClicksAsItTakesKeys) {
  start();
  terminal.pressKeys("Down");
  terminal.click(2, 4);
  EXPECT_EQ(commandLoop(viewer), LoopEnd::EndRequested);
  EXPECT_EQ(viewer.currentDocument.path, "C.TXT");
  EXPECT_EQ(terminal.displaysAtKeys().size(), 3u) << "the Down, the click and the end of the script";
}

TEST(LinkAtCell, FindsTheLinkWhoseDelimitersEncloseTheColumn) {
  Document d;
  d.kind = DocKind::Text;
  d.lines.append("a <b <c> d\r\n");
  d.top = 0;
  d.bottom = 0;
  // The forward scan pairs the first < with the >, as the Down key does.
  for (int column : {2, 4, 5, 7}) {
    const auto link = linkAtCell(d, 0, column, {});
    ASSERT_TRUE(link) << column;
    EXPECT_EQ(link->span.start, 2);
    EXPECT_EQ(link->span.end, 7);
  }
  EXPECT_FALSE(linkAtCell(d, 0, 1, {}));
  EXPECT_FALSE(linkAtCell(d, 0, 8, {}));
  EXPECT_FALSE(linkAtCell(d, 1, 3, {})) << "below the last line";
  EXPECT_FALSE(linkAtCell(d, -1, 3, {}));
  EXPECT_FALSE(linkAtCell(d, 0, 80, {}));
}

}  // namespace
}  // namespace viewer

// Moving link to link, line to line and page to page, with the refusals.
#include "viewer/core/movement.h"

#include "viewer/core/command_loop.h"

#include "tests/support/viewer_fixture.h"

namespace viewer {
namespace {

using testing_support::ViewerTest;

// Lines "line N", with a link "<LN.TXT>" on each line number given.
std::string documentWithLinksOn(int lines, std::initializer_list<int> linked) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += "line " + std::to_string(i);
    for (int l : linked) {
      if (l == i) text += " <L" + std::to_string(i) + ".TXT>";
    }
    text += "\n";
  }
  return text;
}

class MovementTest : public ViewerTest {
 protected:
  const Document& doc() const { return viewer.currentDocument; }
  std::string where() const {
    return std::to_string(doc().top) + "/" + std::to_string(doc().cursorLine) + "/" +
           std::to_string(doc().linkStart) + (doc().cursorActive ? "" : "-");
  }
};

TEST_F(MovementTest, TwoLinksOnALineDownMovesWithinTheLine) {
  writeDocument("START.TXT", "see <A.TXT> and <B.TXT>\n");
  start();
  EXPECT_EQ(highlighted(0), "4-10");
  // Empties the record of rows drawn by start(), so that the next call reports the effect of the
  // key alone.
  terminal.takeRefreshedRows();
  press("Down");
  EXPECT_EQ(highlighted(0), "16-22");
  // Only the row that changed goes to the terminal, once with both changes.
  EXPECT_EQ(terminal.takeRefreshedRows(), (std::vector<int>{0}));
  press("Up");
  EXPECT_EQ(highlighted(0), "4-10");
}

TEST_F(MovementTest, AMoveToAnotherRowRefreshesTheRowLeftAndTheRowReached) {
  writeDocument("START.TXT", documentWithLinksOn(10, {1, 4}));
  start();
  EXPECT_EQ(highlighted(1), "7-14");
  terminal.takeRefreshedRows();
  press("Down");
  EXPECT_EQ(highlighted(1), "");
  EXPECT_EQ(highlighted(4), "7-14");
  EXPECT_EQ(terminal.takeRefreshedRows(), (std::vector<int>{1, 4}));
}

TEST_F(MovementTest, DownFromTheLastLinkOfAPageGoesToTheNextPage) {
  writeDocument("START.TXT", documentWithLinksOn(60, {2, 30}));
  start();
  EXPECT_EQ(where(), "0/2/7");
  press("Down");
  EXPECT_EQ(where(), "24/30/8");
  EXPECT_EQ(highlighted(6), "8-16");
}

TEST_F(MovementTest, PageWithoutLinksIsPassedWithoutACursor) {
  writeDocument("START.TXT", documentWithLinksOn(100, {2, 60}));
  start();
  press("Down");  // lines 3..47 hold no link: the next page shows without a cursor
  EXPECT_EQ(where(), "24/24/-1-");
  press("Down");  // from its top, the link on line 60 is within the following 24 lines
  EXPECT_EQ(where(), "48/60/8");
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(MovementTest, UpWithoutCursorTakesTheLastLinkOfThePage) {
  writeDocument("START.TXT", documentWithLinksOn(30, {1, 5, 10}));
  start();
  press("PgDn");  // page 2 has no link
  press("Up");
  EXPECT_EQ(where(), "0/10/8");
}

TEST_F(MovementTest, DownAfterTheLastLinkOnTheLastPageBeeps) {
  writeDocument("START.TXT", documentWithLinksOn(10, {9}));
  start();
  press("Down");
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(where(), "0/9/7");
}

TEST_F(MovementTest, UpOnTheFirstPageWithoutLinksBeeps) {
  writeDocument("START.TXT", documentWithLinksOn(10, {}));
  start();
  press("Up");
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(MovementTest, PlusScrollsAtTheBottomAndBeepsAtTheEnd) {
  writeDocument("START.TXT", documentWithLinksOn(26, {}));
  start();
  press("+");  // no active cursor: to the top line
  EXPECT_EQ(where(), "0/0/-1");
  EXPECT_EQ(highlighted(0), "0-79");
  // The first + put the cursor on row 0, so 23 more bring it to row 23, the last above the status
  // row. The next one has to scroll, and top becomes 1.
  for (int i = 0; i < 23; ++i) press("+");
  EXPECT_EQ(where(), "0/23/-1");
  press("+");
  EXPECT_EQ(where(), "1/24/-1");
  EXPECT_EQ(highlighted(23), "0-79");
  EXPECT_EQ(trimmedRow(0), "line 1");
  press("+ +");
  EXPECT_EQ(where(), "2/25/-1");
  EXPECT_EQ(terminal.beeps(), 1);
  press("Enter");  // no link under a line cursor
  EXPECT_EQ(terminal.beeps(), 2);
}

TEST_F(MovementTest, MinusScrollsAtTheTopAndBeepsAtTheStart) {
  writeDocument("START.TXT", documentWithLinksOn(50, {25}));
  start();
  press("PgDn -");  // the page's first link is on line 25; - moves to line 24
  EXPECT_EQ(where(), "24/24/-1");
  press("-");
  EXPECT_EQ(where(), "23/23/-1");
  EXPECT_EQ(trimmedRow(0), "line 23");
  press("Home");
  press("-");
  EXPECT_EQ(terminal.beeps(), 0);  // Home put the line cursor off; - first goes to the top
  press("-");
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(MovementTest, PageKeysAndTheirRefusals) {
  writeDocument("START.TXT", documentWithLinksOn(100, {}));
  start();
  press("Home PgUp");
  EXPECT_EQ(terminal.beeps(), 2);
  press("End");
  EXPECT_EQ(where(), "87/87/-1-");
  EXPECT_EQ(trimmedRow(0), "line 87");
  EXPECT_EQ(trimmedRow(12), "line 99");
  EXPECT_EQ(trimmedRow(13), "");
  EXPECT_EQ(row(24).substr(7, 13), "Screen 5 of 5");
  // Both keys are refused because the last line is already on the screen, so the count goes from 2
  // to 4.
  press("End PgDn");
  EXPECT_EQ(terminal.beeps(), 4);
  press("PgUp");
  EXPECT_EQ(doc().top, 63);
  press("Home");
  EXPECT_EQ(doc().top, 0);
  press("PgDn PgDn");
  EXPECT_EQ(doc().top, 48);
}

TEST_F(MovementTest, ControlKeysMoveLikeTheCursorKeys) {
  // The 40 extra lines give the document a second page, without which Ctrl+C would have nowhere to
  // go.
  writeDocument("START.TXT", "see <A.TXT> and <B.TXT>\n" + documentWithLinksOn(40, {}));
  start();
  press("Ctrl+X");
  EXPECT_EQ(highlighted(0), "16-22");
  press("Ctrl+E");
  EXPECT_EQ(highlighted(0), "4-10");
  press("Ctrl+C");
  EXPECT_EQ(doc().top, 24);
  press("Ctrl+R");
  EXPECT_EQ(doc().top, 0);
}

TEST_F(MovementTest, UnknownKeysBeep) {
  writeDocument("START.TXT", "text\n");
  start();
  press("z F3 #200");
  EXPECT_EQ(terminal.beeps(), 3);  // #200 is Up: no link on the only page
}

TEST_F(MovementTest, ExitQuestionNeedsYes) {
  writeDocument("START.TXT", "text\n");
  start();
  // One dispatchKey call asks the question and also reads the answer from the queue, so its result
  // already tells whether to end. Enter counts as no, like the other answers here.
  for (const char* answer : {"Enter", "n", "Esc", "Space"}) {
    terminal.pressKeys(std::string("q ") + answer);
    EXPECT_FALSE(dispatchKey(viewer, viewer.keyboard().waitKey())) << answer;
  }
  terminal.pressKeys("x");
  dispatchKey(viewer, viewer.keyboard().waitKey());  // no key left: the question reads nothing
  terminal.pressKeys("Alt+X y");
  EXPECT_TRUE(dispatchKey(viewer, viewer.keyboard().waitKey()));
  terminal.pressKeys("Q Y");
  EXPECT_TRUE(dispatchKey(viewer, viewer.keyboard().waitKey()));
}

TEST_F(MovementTest, ExitQuestionShowsOnTheStatusRowAndPutsItBack) {
  writeDocument("START.TXT", "text\n");
  start();
  const std::string before = row(24);
  press("q n");
  // Key 0 was q; the question waited for key 1.
  const std::string asked = terminal.rowTextAtKey(1, 24);
  const std::string prompt = "Pagewalk - Plain text, linked - Exit (Y/N) N";
  // The prompt is centred: its 44 characters start at column (80 - 44) / 2 = 18.
  EXPECT_EQ(asked.substr((80 - prompt.size()) / 2, prompt.size()), prompt);
  EXPECT_EQ(terminal.cursorShape(), CursorShape::Hidden);
  EXPECT_EQ(row(24), before);
  // The N shown behind the prompt belongs to the status row only; the stored setting must stay
  // without it.
  EXPECT_EQ(viewer.settings.exitPrompt, "Pagewalk - Plain text, linked - Exit (Y/N)");
}

// A picture stands in for the picture subsystem: following <MAP.PCX> makes it the document.
class PictureKeysTest : public MovementTest {
 protected:
  void SetUp() override {
    writeDocument("START.TXT", "see <MAP.PCX>\n");
    viewer.hooks.isPictureName = [](std::string_view name) { return name.ends_with(".PCX"); };
    viewer.hooks.showPicture = [](Viewer& v, const std::string& path, int) {
      v.currentDocument.lines = LineStore{};
      v.currentDocument.kind = DocKind::Picture;
      v.currentDocument.path = path;
      return true;
    };
    start();
    press("Enter");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test sends its keys to
    // the text page by mistake.
    ASSERT_EQ(doc().kind, DocKind::Picture);
  }
  std::vector<int> moved;
  // Kept out of SetUp so that one test can run with the hook unset. The codes land in moved in the
  // order the keys are handled.
  void installMoves() {
    viewer.hooks.movePictureRegion = [this](Viewer&, int code) {
      moved.push_back(code);
      return true;
    };
  }
};

TEST_F(PictureKeysTest, HomeUpEndAndDownMoveAmongTheHotSpots) {
  installMoves();
  press("Home Up End Down Ctrl+E Ctrl+X");
  // The hook gets Ctrl+E as Up and Ctrl+X as Down, so it needs no cases of its own for the control
  // keys.
  EXPECT_EQ(moved, (std::vector<int>{key::Home, key::Up, key::End, key::Down, key::Up, key::Down}));
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(PictureKeysTest, PageCommandsAreRefused) {
  installMoves();
  for (const char* keys : {"+", "-", "PgUp", "PgDn", "f", "B", "l", "g", "F5", "p", "e", "d", "c",
                           "q", "x", "Alt+X"}) {
    // Beeps are counted for each key separately, so that one key beeping twice cannot hide another
    // that stays silent.
    const int before = terminal.beeps();
    press(keys);
    EXPECT_EQ(terminal.beeps() - before, 1) << keys;
    EXPECT_EQ(doc().kind, DocKind::Picture) << keys;
  }
  EXPECT_TRUE(moved.empty());
}

TEST_F(PictureKeysTest, WithoutHotSpotSupportTheMovesBeep) {
  press("Home Up End Down");
  EXPECT_EQ(terminal.beeps(), 4);
}

TEST_F(PictureKeysTest, TheLoopReadsKeysThroughThePictureWhileOneIsShown) {
  installMoves();
  int pictureReads = 0;
  viewer.hooks.pictureGetInput = [&](Viewer& v) {
    ++pictureReads;
    return v.keyboard().waitInput();
  };
  terminal.pressKeys("Down Left Down");  // a hot spot, back to the text page, Down there
  EXPECT_EQ(commandLoop(viewer), LoopEnd::EndRequested);
  // Down and Left are read through the hook. Left brings the text page back, so the last Down is
  // read without it.
  EXPECT_EQ(pictureReads, 2);
  EXPECT_EQ(moved, (std::vector<int>{key::Down}));
  EXPECT_EQ(doc().path, "START.TXT");
}

TEST_F(MovementTest, KeysTypedAheadAreDropped) {
  writeDocument("START.TXT", "see <A.TXT> and <B.TXT>\n");
  start();
  terminal.typeAhead(key::Down);
  terminal.typeAhead(key::Down);
  press("Down");
  EXPECT_EQ(highlighted(0), "16-22");
  // The pressed Down reaches the second and last link; a typed-ahead Down handled after it would
  // be refused with a beep.
  EXPECT_EQ(terminal.beeps(), 0);
}

}  // namespace
}  // namespace viewer

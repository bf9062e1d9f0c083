// Following links, going back, help, the start document and searching, seen on the screen.
#include "viewer/core/follow_link.h"

#include <filesystem>

#include "platform/system/directory.h"
#include "viewer/core/page.h"
#include "viewer/core/startup.h"
#include "tests/support/viewer_fixture.h"

namespace viewer {
namespace {

using testing_support::numberedLines;
using testing_support::ViewerTest;

class FollowTest : public ViewerTest {
 protected:
  // Writes the documents but does not start the reader, so a test can add files or choose another
  // first document.
  void SetUp() override {
    std::string chapter2 = numberedLines(80);
    chapter2.replace(chapter2.find("line 30\n"), 8, "line 30 the Summary <START.TXT>\n");
    writeDocument("CHAPTER2.TXT", chapter2);
    writeDocument("HELP.TXT", "Help for the keys\n<CHAPTER2.TXT>\n");
    // The tests reach a link by counting Downs from the first one: three lead to MISSING.TXT, four
    // to the history directory, five to NOWHERE, six to the bare CD and seven to FLAG.
    writeDocument("START.TXT",
                  "Start page\n<CHAPTER2.TXT -Summary> <CHAPTER2.TXT 3> <CHAPTER2.TXT>\n"
                  "<MISSING.TXT> <CD \\BOOKS\\HISTORY> <CD NOWHERE> <CD> <FLAG: done>\n");
    writeDocument("books/history/start.txt", "History start\n<DEEP.TXT>\n");
    writeDocument("books/history/DEEP.TXT", "Deep\n");
  }
  const Document& doc() const { return viewer.currentDocument; }
  // Path, top line, cursor line and the column where the link starts, which is -1 when the cursor
  // is on no link.
  std::string state() const {
    return doc().path + "@" + std::to_string(doc().top) + "/" + std::to_string(doc().cursorLine) +
           "/" + std::to_string(doc().linkStart);
  }
  // The status row name field.
  std::string statusName() const { return row(24).substr(22, 20); }
};

TEST_F(FollowTest, LinkArgumentsPlaceTheCursor) {
  start();
  press("Enter");
  EXPECT_EQ(state(), "CHAPTER2.TXT@24/30/12");
  EXPECT_EQ(highlighted(6), "12-18");
  EXPECT_EQ(viewer.searchPattern, "Summary");
  press("Left Down Enter");
  // The argument 3 is a page counted from 1: (3 - 1) * 24 = 48. No link is there, so the whole row
  // is highlighted.
  EXPECT_EQ(state(), "CHAPTER2.TXT@48/48/-1");
  EXPECT_EQ(highlighted(0), "0-79");
  press("Left Down Enter");
  EXPECT_EQ(state(), "CHAPTER2.TXT@0/0/-1");  // no link on screen 1: no cursor
  EXPECT_FALSE(doc().cursorActive);
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(FollowTest, GoingBackRestoresLineLinkAndAlignedPage) {
  writeDocument("A.TXT", numberedLines(40) + "go <B.TXT> now\n");
  writeDocument("B.TXT", "b page <C.TXT>\n");
  writeDocument("C.TXT", "c page\n");
  start("A.TXT");
  press("End");  // the last page; the page is not aligned (top = 28)
  EXPECT_EQ(state(), "A.TXT@28/40/3");
  press("Enter Enter");
  EXPECT_EQ(doc().path, "C.TXT");
  press("Left Left");
  // 40 rounded down to a multiple of 24 is 24, which puts the line on row 16. The column 3 is that
  // of the link that was followed.
  EXPECT_EQ(state(), "A.TXT@24/40/3");  // back on the aligned page that holds the line
  EXPECT_EQ(highlighted(16), "3-9");
  // Two steps forward made two entries and both are used up, so this Left has nowhere to go.
  press("Left");
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(FollowTest, FailuresShowTheirMessageAndChangeNothing) {
  start();
  struct Case {
    const char* keys;
    const char* message;
  };
  for (const Case& c : {Case{"Down Down Down", "MISSING.TXT: file not found -- HIT ANY KEY"},
                        Case{"Down Down Down Down Down", "NOWHERE: no such directory -- HIT ANY KEY"},
                        Case{"Down Down Down Down Down Down", "missing directory name -- HIT ANY KEY"}}) {
    showDocument(viewer);  // back to the first link of the page
    // Brings the terminal up to date with the image, so that the copy taken below is a fair one to
    // compare with after the box.
    viewer.screen().refreshAll();
    ASSERT_EQ(state(), "START.TXT@0/1/0");
    press(c.keys);
    const std::string before = state();
    const auto screenBefore = terminal.display();
    const std::size_t historyBefore = viewer.history.size();
    const std::size_t keysBefore = terminal.displaysAtKeys().size();
    press("Enter k");
    // The display at keysBefore belongs to Enter, before the box is drawn; the next one is taken
    // as k is read, with the box still up.
    const std::string box = terminal.rowTextAtKey(keysBefore + 1, 12);
    EXPECT_NE(box.find(c.message), std::string::npos) << box;
    EXPECT_EQ(state(), before);
    EXPECT_EQ(terminal.display(), screenBefore);
    EXPECT_EQ(viewer.history.size(), historyBefore);
    EXPECT_EQ(viewer.currentDir.path(), dir.path());
  }
}

TEST_F(FollowTest, CdLinkEntersTheDirectoryWhateverItsCaseAndLeftComesBack) {
  const std::string processDirectory = platform::currentDirectory();
  start();
  press("Down Down Down Down Enter");
  EXPECT_EQ(doc().path, "START.TXT");
  EXPECT_EQ(trimmedRow(0), "History start");
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/books/history");
  EXPECT_EQ(platform::currentDirectory(), processDirectory) << "the reader's own state, not the process's";
  press("Enter");
  EXPECT_EQ(trimmedRow(0), "Deep");
  press("Left Left");
  EXPECT_EQ(trimmedRow(0), "Start page");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  // The cursor is back on the link that was followed, which starts at column 14, after
  // <MISSING.TXT> and a space.
  EXPECT_EQ(state(), "START.TXT@0/2/14");
}

TEST_F(FollowTest, DeletedFileOnLeftKeepsItsEntry) {
  start();
  press("Enter");
  std::filesystem::remove(dir.path() + "/START.TXT");
  // Each k closes a message box. The second Left fails with the same message, which it could not
  // do if the first had used up the entry.
  press("Left k Left k");
  EXPECT_EQ(doc().path, "CHAPTER2.TXT");
  EXPECT_EQ(viewer.history.size(), 1u);
  EXPECT_NE(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 12).find("START.TXT: file not found"),
            std::string::npos);
}

TEST_F(FollowTest, HelpFromAnotherDirectoryAndBack) {
  start();
  press("Down Down Down Down Enter Enter");  // into books/history, then DEEP.TXT
  ASSERT_EQ(doc().path, "DEEP.TXT");
  press("F1");
  EXPECT_EQ(trimmedRow(0), "Help for the keys");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  // This press must add no entry to the history, or the single Left below would not get back to
  // DEEP.TXT.
  press("F1");
  EXPECT_EQ(terminal.beeps(), 1);  // already the help document
  press("Left");
  EXPECT_EQ(trimmedRow(0), "Deep");
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/books/history");
}

TEST_F(FollowTest, ABackslashInAHostDirectoryNameIsPartOfTheName) {
  // The reader's own directories come from the host as they are; only names in documents use
  // the backslash as a separator.
  const std::string home = dir.path() + "/my\\books";
  writeDocument("my\\books/START.TXT", "Home <CD SUB>\n");
  writeDocument("my\\books/HELP.TXT", "Help\n");
  writeDocument("my\\books/SUB/START.TXT", "Sub <X.TXT>\n");
  // Called directly because the reader has to start in home instead of the fixture's own
  // directory.
  startUp(viewer, "START.TXT", home);
  press("Enter");
  ASSERT_EQ(viewer.currentDir.path(), home + "/SUB");
  press("F1");
  EXPECT_EQ(trimmedRow(0), "Help");
  EXPECT_EQ(viewer.currentDir.path(), home);
  press("Left");
  EXPECT_EQ(trimmedRow(0), "Sub <X.TXT>");
  press("Left");
  EXPECT_EQ(trimmedRow(0), "Home <CD SUB>");
  EXPECT_EQ(viewer.currentDir.path(), home);
  press("Enter Ctrl+Home");
  EXPECT_EQ(trimmedRow(0), "Home <CD SUB>");
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(FollowTest, CtrlHomeOpensTheStartDocumentAndEmptiesTheHistory) {
  start("CHAPTER2.TXT");
  press("Ctrl+Home");
  EXPECT_EQ(trimmedRow(0), "Start page");
  EXPECT_TRUE(viewer.history.empty());
  // Enter makes an entry and Ctrl+Home drops it, so Left can only beep.
  press("Enter Ctrl+Home Left");
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(FollowTest, ActionLinksWithoutTheirFeatureBeep) {
  start();
  for (int i = 0; i < 7; ++i) press("Down");
  ASSERT_EQ(doc().linkStart, 52);  // <FLAG: done>
  press("Enter");
  EXPECT_EQ(terminal.beeps(), 1);
  std::string seen;
  // The key includes the colon, and the argument arrives without the space that follows it.
  viewer.hooks.linkActions["FLAG:"] = [&](Viewer&, const std::string& argument) { seen = argument; };
  press("Enter");
  EXPECT_EQ(seen, "done");
  EXPECT_TRUE(viewer.history.empty());
}

TEST_F(FollowTest, SearchForwardBackwardAndAgain) {
  writeDocument("S.TXT", "alpha data\n" + numberedLines(30) + "more DATA and Data\n");
  start("S.TXT");
  press("f d a t a Enter");
  EXPECT_EQ(state(), "S.TXT@0/0/6");
  press("f Enter");  // the pattern is kept: the next occurrence
  EXPECT_EQ(state(), "S.TXT@24/31/5");
  EXPECT_EQ(highlighted(7), "5-8");
  press("F Enter");
  EXPECT_EQ(state(), "S.TXT@24/31/14");
  press("F Enter");
  // The search does not wrap round at the end: it beeps and leaves the cursor on the last
  // occurrence.
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(state(), "S.TXT@24/31/14");
  press("b Enter");
  EXPECT_EQ(state(), "S.TXT@24/31/5");
  press("B Enter");
  EXPECT_EQ(state(), "S.TXT@0/0/6");
  press("f x Esc");
  // Esc drops the x just typed and keeps the earlier pattern.
  EXPECT_EQ(viewer.searchPattern, "data");
}

}  // namespace
}  // namespace viewer

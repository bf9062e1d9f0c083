// FLAG: links and bookmarks: one record each, appended the DOS way, or the file left as it was.
#include <gtest/gtest.h>

#include "tests/userfiles/user_files_fixture.h"

namespace testing_support {
namespace {

class FlagTest : public UserFilesTest {
 protected:
  // One page with both spellings: Enter takes the first link, and Down moves to the lower-case one
  // on the next line.
  FlagTest() { writeDocument("START.TXT", "Done? <FLAG: Chapter 3 read>\nand <flag: lesson 3 done>\n"); }
};

TEST_F(FlagTest, AFlagLinkAppendsItsTextAndStaysOnThePage) {
  start();
  // A flag link opens nothing, so the whole display is compared, not just the first row.
  const platform::ScreenImage before = terminal.display();
  press("Enter");
  EXPECT_EQ(dir.read("FLAG.TXT"), "Chapter 3 read\r\n");
  EXPECT_EQ(terminal.display(), before);
  press("Down Enter");
  EXPECT_EQ(dir.read("FLAG.TXT"), "Chapter 3 read\r\nlesson 3 done\r\n");
}

TEST_F(FlagTest, AFlagOverwritesTheCtrlZThatEndsTheFile) {
  // The \x1a is the DOS end-of-file mark. Text added after it would be lost to a program that
  // stops reading there, so the new record has to start on top of it.
  dir.write("FLAG.TXT", "Chapter 1 read\r\n\x1a");
  start();
  press("Enter");
  EXPECT_EQ(dir.read("FLAG.TXT"), "Chapter 1 read\r\nChapter 3 read\r\n");
}

TEST_F(FlagTest, AFailedAppendShowsMessage7AndLeavesTheFile) {
  // Each step of the append fails in its own round. The file must then match to the byte,
  // including the Ctrl-Z that a completed append would have replaced.
  for (platform::FileStep step : {platform::FileStep::Write, platform::FileStep::Sync, platform::FileStep::Close}) {
    dir.write("FLAG.TXT", "Chapter 1 read\r\n\x1a");
    failingSteps = {step};
    start();
    // The x answers the message, so it is not taken as a command on the page.
    press("Enter x");
    EXPECT_EQ(lastMessage(), "FLAG.TXT: write error, disk full ?");
    EXPECT_EQ(dir.read("FLAG.TXT"), "Chapter 1 read\r\n\x1a") << static_cast<int>(step);
  }
}

TEST_F(FlagTest, AFlagFileThatCannotBeOpenedIsReported) {
  // A directory of that name makes the open fail whatever rights the tests run with, which
  // permission bits would not do for root.
  dir.makeDirectory("FLAG.TXT");
  start();
  press("Enter x");
  EXPECT_EQ(lastMessage(), "FLAG.TXT: Can't open the file");
}

class BookmarkTest : public UserFilesTest {
 protected:
  BookmarkTest() {
    writeDocument("START.TXT", "The first line\n<CH1.TXT>\n");
    // 32 lines against 24 text rows, so PgDn has a second page to reach.
    writeDocument("CH1.TXT", "Chapter one\n" + numberedLines(30) + "a <LINK.TXT> here\n");
  }
  // The text is taken as given: the caller adds "\r\n" when the marked document's first line ends
  // there, and leaves it out when that line wraps.
  std::string recordFor(const std::string& name, const std::string& text) const {
    return "<" + dir.path() + "/" + name + "> " + text;
  }
};

TEST_F(BookmarkTest, TheBookmarkFileIsShownAndGoingBackReturnsToTheMarkedPlace) {
  trackMode("A");
  start();
  press("Enter PgDn");
  // The marked page is not the top of CH1.TXT, so going back must restore the scroll position as
  // well as the document. The record still quotes the first line of the document.
  const platform::ScreenImage marked = terminal.display();
  press("m");
  EXPECT_EQ(dir.read("BOOKMARK.TXT"), recordFor("CH1.TXT", "Chapter one\r\n"));
  EXPECT_EQ(trimmedRow(0), recordFor("CH1.TXT", "Chapter one"));
  EXPECT_NE(row(24).find("BOOKMARK.TXT"), std::string::npos);
  // The highlight takes in both delimiters: "<" in column 0, the path, the 8 characters of
  // "/CH1.TXT", then ">" in column path size + 9.
  EXPECT_EQ(highlighted(0), "0-" + std::to_string(dir.path().size() + 9)) << "the record is a link back";
  const std::string track = dir.read("TRACK.TXT");
  EXPECT_EQ(track.substr(track.rfind('<')), "<" + dir.path() + "/BOOKMARK.TXT> M\r\n");
  press("Left");
  EXPECT_EQ(terminal.display(), marked);
}

TEST_F(BookmarkTest, BookmarksFollowEachOtherAndAWrappedFirstLineRunsOn) {
  dir.write("BOOKMARK.TXT", "\x1a");
  writeDocument("START.TXT", std::string(100, 'w') + "\n");
  start();
  press("F6");
  // Only the first 80 of the 100 w's are quoted. The line breaks there by wrapping, so the record
  // has no "\r\n" and the next one follows on the same line.
  EXPECT_EQ(dir.read("BOOKMARK.TXT"), recordFor("START.TXT", std::string(80, 'w')));
  // The bookmark file's own first line wraps after the space that follows the path.
  const std::string first = recordFor("START.TXT", std::string(80, 'w'));
  // The first F6 left BOOKMARK.TXT on the screen, so this one marks the bookmark file itself.
  press("F6");
  EXPECT_EQ(dir.read("BOOKMARK.TXT"),
            first + "<" + dir.path() + "/BOOKMARK.TXT> " + first.substr(0, first.find("> ") + 2));
}

TEST_F(BookmarkTest, AFailedBookmarkChangesNothing) {
  dir.write("BOOKMARK.TXT", "<OLD.TXT> old\r\n");
  start();
  const platform::ScreenImage before = terminal.display();
  failingSteps = {platform::FileStep::Write};
  press("M x");
  EXPECT_EQ(lastMessage(), "BOOKMARK.TXT: write error, disk full ?");
  EXPECT_EQ(dir.read("BOOKMARK.TXT"), "<OLD.TXT> old\r\n");
  EXPECT_EQ(terminal.display(), before);
  // A bookmark that succeeds puts the marked document on the history for Left to find; a failed
  // one must not.
  EXPECT_TRUE(viewer.history.empty());
}

TEST_F(BookmarkTest, ABookmarkFileThatCannotBeOpenedIsReported) {
  dir.makeDirectory("BOOKMARK.TXT");
  start();
  press("M x");
  EXPECT_EQ(lastMessage(), "BOOKMARK.TXT: file not found");
  EXPECT_EQ(viewer.currentDocument.path, "START.TXT");
}

class PrintTest : public UserFilesTest {
 protected:
  PrintTest() { writeDocument("START.TXT", "one\n" + std::string(85, 'x') + "\nlast"); }
};

TEST_F(PrintTest, TheStreamIsTheNameAndEveryLineAsHeld) {
  start();
  const platform::ScreenImage before = terminal.display();
  press("p");
  ASSERT_EQ(printed.size(), 1u);
  // The last line has no line end in the document and gets none here; the form feed follows it
  // directly. The 85 x's stay unbroken although a row holds 80.
  EXPECT_EQ(printed[0], "START.TXT\r\n\r\none\r\n" + std::string(85, 'x') + "\r\nlast\f");
  EXPECT_EQ(terminal.display(), before) << "the Please Wait notice is gone";
}

TEST_F(PrintTest, APrinterThatFailsIsReported) {
  using Result = platform::PrintOutcome::Result;
  // What the command said is shown as it stands. Only when it said nothing is a message made from
  // its name and status, as for "lp" with status 2.
  struct Case {
    platform::PrintOutcome outcome;
    std::string message;
  } cases[] = {
      {{Result::NotStarted, "lpr", 0, ""}, "lpr: can't start the print command"},
      {{Result::Failed, "lpr", 1, "lpr: The printer is not responding."}, "lpr: The printer is not responding."},
      {{Result::Failed, "lp", 2, ""}, "lp: printing failed, status 2"},
  };
  start();
  for (const Case& c : cases) {
    printOutcome = c.outcome;
    press("P x");
    EXPECT_EQ(lastMessage(), c.message);
  }
}

}  // namespace
}  // namespace testing_support

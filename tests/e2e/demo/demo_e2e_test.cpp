// The demo document set as a first-time reader walks it: the built viewer in a real terminal,
// started in a fresh copy of the built demo folder, one journey a test. Every key waits until the
// reader waits for it (keys that arrive while it is busy are dropped, by design), and every step
// waits for the screen that key must bring.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using e2e::PaneScreen;
using e2e::ScratchDirectory;
using e2e::TmuxPane;
using Condition = std::function<bool(const PaneScreen&)>;

constexpr int StatusRow = 24;

// The text of count cells of a row from column, joined.
std::string cellsOf(const PaneScreen& s, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) text += s.at(row, c).text;
  return text;
}

std::string repeated(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// The first run of cells in the highlight colours (black on white) on the page rows, where a
// link, a search match or a selected word is shown.
struct Highlight {
  int row = -1;
  int column = -1;
  std::string text;
};

Highlight highlightOf(const PaneScreen& s) {
  auto lit = [&](int row, int column) {
    const e2e::Style& style = s.at(row, column).style;
    return style.background == 7 && style.foreground == 0;
  };
  for (int row = 0; row < StatusRow; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (!lit(row, column)) continue;
      Highlight found{row, column, ""};
      while (column < 80 && lit(row, column)) found.text += s.at(row, column++).text;
      while (found.text.ends_with(' ')) found.text.pop_back();
      return found;
    }
  }
  return {};
}

Condition highlightIs(int row, int column, std::string text) {
  return [=](const PaneScreen& s) {
    const Highlight h = highlightOf(s);
    return h.row == row && h.column == column && h.text == text;
  };
}

Condition rowIs(int row, std::string text) {
  return [=](const PaneScreen& s) { return s.trimmedRow(row) == text; };
}

Condition both(Condition first, Condition second) {
  return [=](const PaneScreen& s) { return first(s) && second(s); };
}

enum class Arrows { None, MoreBelow, LastPage };

// A text page's status row without its trailing blanks: the arrows that point down at columns 3
// and 4, the counter and the name from column 7, the key reminder at column 58 and the arrows that
// point up at columns 75 and 76.
std::string statusRow(const std::string& counterAndName, Arrows arrows) {
  std::string row = arrows == Arrows::MoreBelow ? "   ↓↓  " : "       ";
  row += counterAndName + std::string(51 - counterAndName.size(), ' ') + "F1=HELP F6=MARK";
  if (arrows == Arrows::LastPage) row += "  ↑↑";
  return row;
}

Condition statusIs(const std::string& counterAndName, Arrows arrows) {
  return rowIs(StatusRow, statusRow(counterAndName, arrows));
}

class DemoWalk : public ::testing::Test {
 protected:
  ScratchDirectory dir;

  void SetUp() override {
    fs::copy(DEMO_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::exists(dir.file("GLOSSARY.IDX"))) << "the demo's glossary index was not built";
  }

  TmuxPane open(const std::string& document = "") {
    std::vector<std::string> command{VIEWER_PROGRAM};
    if (!document.empty()) command.push_back(document);
    return TmuxPane({.command = command, .directory = dir.path()});
  }

  // The reader run by a shell that prints its exit status when it ends.
  TmuxPane openReporting() {
    return TmuxPane({.command = {"sh", "-c", std::string(VIEWER_PROGRAM) + "; echo status=$?; sleep 60"},
                     .directory = dir.path()});
  }

  static ::testing::AssertionResult see(const TmuxPane& pane, const Condition& shown) {
    if (pane.waitFor(shown)) return ::testing::AssertionSuccess();
    const PaneScreen s = pane.capture();
    const Highlight h = highlightOf(s);
    return ::testing::AssertionFailure() << "the screen never showed it; highlighted at row " << h.row
                                         << ", column " << h.column << ": \"" << h.text << "\"\n"
                                         << s.dump();
  }

  // One key, sent once the reader waits for keys, and the screen it must bring.
  static ::testing::AssertionResult press(TmuxPane& pane, const std::string& key, const Condition& shown) {
    if (!pane.waitUntilWaitingForKeys("viewer")) {
      return ::testing::AssertionFailure() << "the reader never waited for " << key << ":\n"
                                           << pane.capture().dump();
    }
    pane.sendKeys({key});
    return see(pane, shown) << "(after " << key << ")";
  }

  // Types text at a prompt of the status row one character at a time, as a person does.
  static ::testing::AssertionResult type(TmuxPane& pane, const std::string& prompt, const std::string& text) {
    for (std::size_t typed = 1; typed <= text.size(); ++typed) {
      auto result =
          press(pane, text.substr(typed - 1, 1), rowIs(StatusRow, prompt + " " + text.substr(0, typed)));
      if (!result) return result;
    }
    return ::testing::AssertionSuccess();
  }

  // Presses Down once for every link named, each press waiting for that link to be highlighted.
  static ::testing::AssertionResult downThrough(TmuxPane& pane, const std::vector<Highlight>& links) {
    for (const Highlight& link : links) {
      auto result = press(pane, "Down", highlightIs(link.row, link.column, link.text));
      if (!result) return result;
    }
    return ::testing::AssertionSuccess();
  }

  // The links of the start page's first screen from the second one on, in the order Down visits
  // them.
  static std::vector<Highlight> startPageLinksAfterTheFirst(std::size_t count) {
    const std::vector<Highlight> links{{12, 5, "<LINKS.TXT>"},
                                       {13, 5, "<HISTORY.TXT>"},
                                       {14, 5, "<SEARCH.TXT>"},
                                       {15, 5, "<MARKING.TXT>"},
                                       {16, 5, "<LOOKUP.TXT>"},
                                       {17, 5, "<SETUP.TXT>"},
                                       {18, 5, "<QUIZ.TXT>"},
                                       {20, 8, "<HELP.TXT>"},
                                       {20, 43, "<TITLE.SCR>"},
                                       {21, 8, "<CHAPTERS.TXT>"},
                                       {22, 8, "<CD \\BOOKS\\HISTORY>"},
                                       {23, 8, "<AUTHORS.TXT>"}};
    return {links.begin(), links.begin() + static_cast<std::ptrdiff_t>(count)};
  }

  static ::testing::AssertionResult started(const TmuxPane& pane) {
    return see(pane, both(statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow),
                          highlightIs(11, 5, "<MOVING.TXT>")));
  }
};

TEST_F(DemoWalk, TheStartPageAndItsStatusRow) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(0), " ╔" + repeated("═", 76) + "╗");
  EXPECT_EQ(s.trimmedRow(1),
            " ║        PAGEWALK  ·  a reader for linked texts  ·  the demo documents       ║");
  EXPECT_EQ(s.trimmedRow(11), "     <MOVING.TXT>      Moving around: pages, links and the status row");
  EXPECT_EQ(s.trimmedRow(StatusRow),
            "   ↓↓  Screen 1 of 2  START.TXT                           F1=HELP F6=MARK");
  // The frame of the status row: its middle in the status colours, its ends in the text colours.
  EXPECT_EQ(s.at(StatusRow, 7).style.background, 7);
  EXPECT_EQ(s.at(StatusRow, 72).style.background, 7);
  EXPECT_NE(s.at(StatusRow, 6).style.background, 7);

  ASSERT_TRUE(press(pane, "NPage", statusIs("Screen 2 of 2  START.TXT", Arrows::LastPage)));
  s = pane.capture();
  EXPECT_EQ(s.trimmedRow(1), " About these documents");
  EXPECT_EQ(s.trimmedRow(10),
            " LF, the PC's own character set for the frames and the accents (café, naïve),");
  EXPECT_EQ(highlightOf(s).text, "<HELP.TXT>");
  ASSERT_TRUE(press(
      pane, "Home",
      both(statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow), highlightIs(11, 5, "<MOVING.TXT>"))));
}

TEST_F(DemoWalk, AChapterLinkAndEscBackToTheSameLink) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(downThrough(pane, startPageLinksAfterTheFirst(2)));
  ASSERT_TRUE(press(
      pane, "Enter",
      both(rowIs(0, "WHERE YOU HAVE BEEN"), statusIs("Screen 1 of 2  HISTORY.TXT", Arrows::MoreBelow))));
  EXPECT_EQ(pane.capture().trimmedRow(1), "═══════════════════");
  ASSERT_TRUE(press(
      pane, "Escape",
      both(statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow), highlightIs(13, 5, "<HISTORY.TXT>"))));
}

TEST_F(DemoWalk, PageKeysOnALongChapter) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(
      press(pane, "Enter",
            both(rowIs(0, "MOVING AROUND"), statusIs("Screen 1 of 4  MOVING.TXT", Arrows::MoreBelow))));
  ASSERT_TRUE(press(pane, "NPage",
                    both(rowIs(0, "nothing at that moment, the reader beeps and does nothing else."),
                         statusIs("Screen 2 of 4  MOVING.TXT", Arrows::MoreBelow))));
  // A page without links: nothing is highlighted.
  EXPECT_EQ(highlightOf(pane.capture()).row, -1);
  ASSERT_TRUE(press(pane, "NPage",
                    both(rowIs(0, "see both kinds as you go through it."),
                         statusIs("Screen 3 of 4  MOVING.TXT", Arrows::MoreBelow))));
  // The ruler of one hundred digits goes on in the next row.
  PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(13),
            "12345678901234567890123456789012345678901234567890123456789012345678901234567890");
  EXPECT_EQ(s.trimmedRow(14), "12345678901234567890");
  ASSERT_TRUE(press(pane, "PPage",
                    both(rowIs(0, "nothing at that moment, the reader beeps and does nothing else."),
                         statusIs("Screen 2 of 4  MOVING.TXT", Arrows::MoreBelow))));
  // End puts the last line in the middle of the screen, on row 12, with its first link lit.
  ASSERT_TRUE(press(pane, "End",
                    both(rowIs(12, "Next: <LINKS.TXT>    Contents: <START.TXT>"),
                         statusIs("Screen 4 of 4  MOVING.TXT", Arrows::LastPage))));
  s = pane.capture();
  EXPECT_EQ(s.trimmedRow(0), "Every moving key has a control-key twin, for keyboards and terminals");
  for (int row = 13; row < StatusRow; ++row) EXPECT_EQ(s.trimmedRow(row), "") << row;
  EXPECT_TRUE(highlightIs(12, 6, "<LINKS.TXT>")(s)) << s.dump();
  ASSERT_TRUE(
      press(pane, "Home",
            both(rowIs(0, "MOVING AROUND"), statusIs("Screen 1 of 4  MOVING.TXT", Arrows::MoreBelow))));
  EXPECT_TRUE(highlightIs(7, 55, "<HISTORY.TXT>")(pane.capture()));
}

TEST_F(DemoWalk, HelpFromAChapterAndBack) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(press(pane, "Enter", rowIs(0, "MOVING AROUND")));
  ASSERT_TRUE(press(pane, "NPage", statusIs("Screen 2 of 4  MOVING.TXT", Arrows::MoreBelow)));
  ASSERT_TRUE(
      press(pane, "F1", both(rowIs(0, "KEY HELP"), statusIs("Screen 1 of 4  HELP.TXT", Arrows::MoreBelow))));
  const PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(6), "Moving                                               more in <MOVING.TXT>");
  EXPECT_TRUE(highlightIs(6, 61, "<MOVING.TXT>")(s)) << s.dump();
  // Back where F1 was pressed: the same page of the same chapter.
  ASSERT_TRUE(press(pane, "Escape",
                    both(rowIs(0, "nothing at that moment, the reader beeps and does nothing else."),
                         statusIs("Screen 2 of 4  MOVING.TXT", Arrows::MoreBelow))));
}

TEST_F(DemoWalk, TheDirectoryLinkIntoTheLittleBookAndBack) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(downThrough(pane, startPageLinksAfterTheFirst(11)));
  ASSERT_TRUE(press(pane, "Enter",
                    both(rowIs(0, "WHY THE SCREEN LOOKS THE WAY IT DOES"),
                         statusIs("Screen 1 of 1  START.TXT", Arrows::None))));
  EXPECT_TRUE(highlightIs(9, 2, "<SCREEN.TXT>")(pane.capture()));
  // The book's own documents are found in its folder.
  ASSERT_TRUE(press(pane, "Down", highlightIs(10, 2, "<ENDINGS.TXT>")));
  ASSERT_TRUE(press(pane, "Enter",
                    both(rowIs(0, "TWO CHARACTERS TO END A LINE"),
                         statusIs("Screen 1 of 2  ENDINGS.TXT", Arrows::MoreBelow))));
  ASSERT_TRUE(
      press(pane, "Escape",
            both(rowIs(0, "WHY THE SCREEN LOOKS THE WAY IT DOES"), highlightIs(10, 2, "<ENDINGS.TXT>"))));
  ASSERT_TRUE(press(pane, "Escape",
                    both(statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow),
                         highlightIs(22, 8, "<CD \\BOOKS\\HISTORY>"))));
  // A step's track record is written once its page is drawn: it is there when the reader waits.
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  const std::string start = fs::canonical(dir.path()).string();
  EXPECT_EQ(dir.read("TRACK.TXT"),
            "<" + start + "/START.TXT> BOOT\r\n<" + start + "/books/history/START.TXT> Right CD\r\n<" +
                start + "/books/history/ENDINGS.TXT> Right\r\n<" + start +
                "/books/history/START.TXT> Left\r\n<" + start + "/START.TXT> Left\r\n");
}

TEST_F(DemoWalk, TheTitleScreenImageAndItsLinks) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(downThrough(pane, startPageLinksAfterTheFirst(9)));
  // The current link of a screen image blinks in the image's own colours: its cells go blank
  // and come back, while the other links stay put.
  auto shows = [](const PaneScreen& s, int row, const std::string& link) {
    return cellsOf(s, row, 16, static_cast<int>(link.size())) == link;
  };
  auto blank = [](const PaneScreen& s, int row, int width) {
    return cellsOf(s, row, 16, width) == std::string(width, ' ');
  };
  auto blinking = [&](int row) {
    return [=](const PaneScreen& s) {
      return (row == 14 ? blank(s, 14, 11) : shows(s, 14, "<START.TXT>")) &&
             (row == 15 ? blank(s, 15, 10) : shows(s, 15, "<HELP.TXT>")) &&
             (row == 16 ? blank(s, 16, 12) : shows(s, 16, "<MOVING.TXT>"));
    };
  };
  ASSERT_TRUE(press(pane, "Enter", blinking(14)));
  ASSERT_TRUE(see(pane, [&](const PaneScreen& s) {
    return s.trimmedRow(14) ==
           "║           │   <START.TXT>    the welcome page and the contents   │           ║";
  }));
  const PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(10),
            "║                          a reader for linked texts                           ║");
  EXPECT_EQ(s.trimmedRow(19),
            "║       Up and Down choose a link  ·  Enter follows it  ·  Esc goes back       ║");
  // All 25 rows are the image: no status row.
  EXPECT_TRUE(s.row(StatusRow).starts_with("╚═══")) << s.dump();
  EXPECT_EQ(s.at(0, 0).style.background, 4);
  ASSERT_TRUE(press(pane, "Down", blinking(15)));
  ASSERT_TRUE(press(pane, "Down", blinking(16)));
  ASSERT_TRUE(press(pane, "Up", blinking(15)));
  ASSERT_TRUE(press(pane, "Enter",
                    both(rowIs(0, "KEY HELP"), statusIs("Screen 1 of 4  HELP.TXT", Arrows::MoreBelow))));
  ASSERT_TRUE(press(pane, "Escape", blinking(15)));
  ASSERT_TRUE(press(
      pane, "Escape",
      both(statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow), highlightIs(20, 43, "<TITLE.SCR>"))));
}

TEST_F(DemoWalk, AGlossaryLinkItsWordListAndAnotherEntry) {
  TmuxPane pane = open("LOOKUP.TXT");
  ASSERT_TRUE(see(
      pane, both(statusIs("Screen 1 of 3  LOOKUP.TXT", Arrows::MoreBelow), highlightIs(11, 8, "<G link>"))));
  ASSERT_TRUE(press(pane, "Enter", statusIs("Screen 1 of 1  GLOSSARY.LINK", Arrows::None)));
  PaneScreen s = pane.capture();
  const std::vector<std::string> entry{
      "HISTORY",
      "HOT SPOT",
      "INDEX",
      "KEY",
      "",
      "Link",
      "  Any span of a line between the two delimiters, as <G link> here.",
      "  Up and Down move from link to link, and Enter or Right follows the",
      "  one highlighted. Its first word, the <G target>, says what it does.",
      "",
      "LOOKUP",
      "PAGE",
      "PICTURE",
      "SCREEN",
      ""};
  for (std::size_t row = 0; row < entry.size(); ++row)
    EXPECT_EQ(s.trimmedRow(static_cast<int>(row)), entry[row]) << row;

  ASSERT_TRUE(press(
      pane, "F2",
      rowIs(StatusRow, " Select: ↑, ↓, Home, End, PgUp PgDn.  Current: →, F2, Enter.  Previous: ←, ESC.")));
  s = pane.capture();
  EXPECT_EQ(s.trimmedRow(0), "DIRECTORY LINK");
  EXPECT_EQ(s.trimmedRow(23), "WORD");
  EXPECT_TRUE(highlightIs(12, 0, "LINK")(s)) << s.dump();
  ASSERT_TRUE(press(pane, "Down", highlightIs(13, 0, "LOOKUP")));
  ASSERT_TRUE(press(pane, "Enter",
                    both(rowIs(5, "Lookup"), statusIs("Screen 1 of 1  GLOSSARY.LOOKUP", Arrows::None))));
  EXPECT_EQ(pane.capture().trimmedRow(6), "  L asks for a word and shows its glossary entry. A link such as");
  // The chosen entry took the place of the first one: one step back is the chapter.
  ASSERT_TRUE(
      press(pane, "Escape",
            both(statusIs("Screen 1 of 3  LOOKUP.TXT", Arrows::MoreBelow), highlightIs(11, 8, "<G link>"))));
}

TEST_F(DemoWalk, TheLookupPromptTakesATypedWord) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(press(pane, "l", rowIs(StatusRow, "Lookup:")));
  ASSERT_TRUE(type(pane, "Lookup:", "bookmarks"));
  // No key BOOKMARKS: the nearest key before it.
  ASSERT_TRUE(press(pane, "Enter",
                    both(rowIs(3, "Bookmark"), statusIs("Screen 1 of 1  GLOSSARY.BOOKMARK", Arrows::None))));
  EXPECT_EQ(pane.capture().trimmedRow(4),
            "  A mark you set on the document you are reading, with F6 or M. The");
  ASSERT_TRUE(press(
      pane, "Escape",
      both(statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow), highlightIs(11, 5, "<MOVING.TXT>"))));
  // The prompt offers the word typed last time; Esc looks nothing up.
  ASSERT_TRUE(press(pane, "L", rowIs(StatusRow, "Lookup: bookmarks")));
  ASSERT_TRUE(press(pane, "Escape", statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow)));
}

TEST_F(DemoWalk, WordSelectionLooksUpAWordOfThePage) {
  TmuxPane pane = open("LOOKUP.TXT");
  ASSERT_TRUE(see(pane, highlightIs(11, 8, "<G link>")));
  ASSERT_TRUE(press(
      pane, "w",
      both(rowIs(StatusRow, "     Select: ↑, ↓, →, ←, Home, End, PgUp PgDn.  Done: ESC.  Lookup: Enter."),
           highlightIs(11, 9, "G"))));
  ASSERT_TRUE(press(pane, "Right", highlightIs(11, 11, "link")));
  // Down skips the empty line and keeps to the column.
  ASSERT_TRUE(press(pane, "Down", highlightIs(13, 10, "is")));
  ASSERT_TRUE(press(pane, "Left", highlightIs(13, 4, "entry")));
  // ENTRY is a key of the glossary.
  ASSERT_TRUE(
      press(pane, "Enter", both(rowIs(5, "Entry"), statusIs("Screen 1 of 1  GLOSSARY.ENTRY", Arrows::None))));
  EXPECT_EQ(pane.capture().trimmedRow(6),
            "  The text that the glossary shows for a key: its headword line and");
  ASSERT_TRUE(press(pane, "Escape", statusIs("Screen 1 of 3  LOOKUP.TXT", Arrows::MoreBelow)));
}

TEST_F(DemoWalk, SearchingForwardAndBackForAWordOfAChapter) {
  TmuxPane pane = open("MOVING.TXT");
  ASSERT_TRUE(see(pane, highlightIs(7, 55, "<HISTORY.TXT>")));
  ASSERT_TRUE(press(pane, "f", rowIs(StatusRow, "Search:")));
  ASSERT_TRUE(type(pane, "Search:", "status"));
  ASSERT_TRUE(
      press(pane, "Enter",
            both(highlightIs(14, 4, "status"), statusIs("Screen 2 of 4  MOVING.TXT", Arrows::MoreBelow))));
  EXPECT_EQ(pane.capture().trimmedRow(14), "The status row");
  // F offers the same text again, and Enter finds the next place.
  ASSERT_TRUE(press(pane, "F", rowIs(StatusRow, "Search: status")));
  ASSERT_TRUE(
      press(pane, "Enter",
            both(highlightIs(2, 0, "status"), statusIs("Screen 4 of 4  MOVING.TXT", Arrows::LastPage))));
  EXPECT_EQ(pane.capture().trimmedRow(2),
            "status row.  Up and Down still go from link to link, and the highlighted");
  ASSERT_TRUE(press(pane, "b", rowIs(StatusRow, "Search: status")));
  ASSERT_TRUE(
      press(pane, "Enter",
            both(highlightIs(14, 4, "status"), statusIs("Screen 2 of 4  MOVING.TXT", Arrows::MoreBelow))));
}

TEST_F(DemoWalk, AFlagLinkWritesFlagTxt) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(downThrough(pane, startPageLinksAfterTheFirst(1)));
  ASSERT_TRUE(
      press(pane, "Enter", both(rowIs(0, "LINKS"), statusIs("Screen 1 of 3  LINKS.TXT", Arrows::MoreBelow))));
  ASSERT_TRUE(press(pane, "End", highlightIs(5, 2, "<FLAG: read the links chapter>")));
  ASSERT_FALSE(fs::exists(dir.file("FLAG.TXT")));
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return dir.read("FLAG.TXT") == "read the links chapter\r\n"; }))
      << dir.read("FLAG.TXT");
  // The page stays as it was, once the reader has done with the key.
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  ASSERT_TRUE(see(pane, both(highlightIs(5, 2, "<FLAG: read the links chapter>"),
                             statusIs("Screen 3 of 3  LINKS.TXT", Arrows::LastPage))));
  ASSERT_TRUE(press(pane, "Down", highlightIs(10, 7, "<FLAG.TXT>")));
  ASSERT_TRUE(
      press(pane, "Enter",
            both(rowIs(0, "read the links chapter"), statusIs("Screen 1 of 1  FLAG.TXT", Arrows::None))));
}

TEST_F(DemoWalk, F6BookmarksTheChapterInBookmarkTxt) {
  TmuxPane pane = open();
  ASSERT_TRUE(started(pane));
  ASSERT_TRUE(press(pane, "Enter", rowIs(0, "MOVING AROUND")));
  ASSERT_TRUE(press(pane, "F6", statusIs("Screen 1 of 1  BOOKMARK.TXT", Arrows::None)));
  const std::string record = "<" + fs::canonical(dir.path()).string() + "/MOVING.TXT> MOVING AROUND";
  EXPECT_EQ(dir.read("BOOKMARK.TXT"), record + "\r\n");
  // The record is a link back to the chapter (shown whole when the start folder's name is short).
  const Highlight link = highlightOf(pane.capture());
  EXPECT_EQ(link.row, 0);
  EXPECT_EQ(link.column, 0);
  if (record.size() <= 80) {
    EXPECT_EQ(pane.capture().trimmedRow(0), record);
    EXPECT_EQ(link.text, record.substr(0, record.find('>') + 1));
  }
  ASSERT_TRUE(
      press(pane, "Escape",
            both(rowIs(0, "MOVING AROUND"), statusIs("Screen 1 of 4  MOVING.TXT", Arrows::MoreBelow))));
}

TEST_F(DemoWalk, TheExitQuestionAnsweredNThenY) {
  // An old time on the settings file shows that the exit writes it again.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(dir.file("CONFIG.ND"), old);
  const std::string given = dir.read("CONFIG.ND");
  TmuxPane pane = openReporting();
  ASSERT_TRUE(started(pane));
  const std::string question = "                  Pagewalk - The demo documents - Exit (Y/N) N";
  ASSERT_TRUE(press(pane, "q", rowIs(StatusRow, question)));
  ASSERT_TRUE(press(pane, "n", statusIs("Screen 1 of 2  START.TXT", Arrows::MoreBelow)));
  EXPECT_TRUE(highlightIs(11, 5, "<MOVING.TXT>")(pane.capture()));
  ASSERT_TRUE(press(pane, "Q", rowIs(StatusRow, question)));
  ASSERT_TRUE(press(pane, "y", rowIs(0, "status=0")));
  EXPECT_GT(fs::last_write_time(dir.file("CONFIG.ND")), old);
  // Nothing was changed, so the settings are written as the demo gave them.
  EXPECT_EQ(dir.read("CONFIG.ND"), given);
}

TEST_F(DemoWalk, TheQuizRunsFromItsLinkAndItsResultsOpenAfterwards) {
  // tmux gives a new session's first pane the PATH of its client, so the reader gets its own here.
  TmuxPane pane({.command = {"env", std::string("PATH=") + QUIZ_PROGRAM_DIRS + ":/usr/bin:/bin", VIEWER_PROGRAM,
                             "QUIZ.TXT"},
                 .directory = dir.path(),
                 .environment = {"COMSPEC=/bin/sh"}});
  ASSERT_TRUE(see(pane, highlightIs(6, 16, "<DOS examgo>")));
  ASSERT_TRUE(press(pane, "Enter", [](const PaneScreen& s) { return s.contains("Press any key to begin the quiz"); }));
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("examiner")) << pane.capture().dump();
  pane.sendKeys({"Space"});
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE(question);
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("examiner")) << pane.capture().dump();
    pane.sendKeys({"1", "Enter"});
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("examiner")) << pane.capture().dump();
    pane.sendKeys({"Space"});
  }
  // The quiz's last page stays on the screen under the reader's pause.
  ASSERT_TRUE(see(pane, [](const PaneScreen& s) { return s.contains("Hit any key to continue -- "); }));
  ASSERT_TRUE(press(pane, "Space", both(highlightIs(6, 16, "<DOS examgo>"), statusIs("Screen 1 of 2  QUIZ.TXT", Arrows::MoreBelow))));
  ASSERT_TRUE(press(pane, "Down", highlightIs(17, 0, "<QRESULT>")));
  // The heading is on the first rows of the page; the status row, drawn last, names the file.
  ASSERT_TRUE(press(pane, "Enter", [](const PaneScreen& s) {
    return s.contains("HYPERTEXT QUIZ RESULTS") && s.row(StatusRow).find("QRESULT") != std::string::npos;
  }));
  EXPECT_TRUE(pane.capture().contains("Test taken on:"));
}

}  // namespace

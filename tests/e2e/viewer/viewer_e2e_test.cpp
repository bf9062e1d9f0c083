// The built viewer in a real terminal: what the pane shows, the colours, the exit status, and the
// terminal left as it was found.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <string>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::ScratchDirectory;
using e2e::TmuxPane;

// The text of count cells of a row from column, joined.
std::string cellsOf(const PaneScreen& s, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) text += s.at(row, c).text;
  return text;
}

std::string numbered(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class ViewerE2E : public ::testing::Test {
 protected:
  ScratchDirectory dir;

  void SetUp() override {
    dir.write("START.TXT", dosText("Welcome to the test set\nRead <CHAPTER2.TXT -Summary> or <CHAPTER2.TXT 3>.\n"
                               "Or enter <CD \\BOOKS\\HISTORY> now.\n" + numbered(3, 30)));
    dir.write("CHAPTER2.TXT", dosText(numbered(0, 30) + "The Summary is here\n" + numbered(31, 80)));
    dir.write("HELP.TXT", dosText("The keys of the reader\n"));
    dir.write("books/history/start.txt", dosText("History shelf\n"));
  }

  TmuxPane open(std::vector<std::string> arguments = {}, std::vector<std::string> environment = {}) {
    std::vector<std::string> command{VIEWER_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return TmuxPane({.command = command, .directory = dir.path(), .environment = environment});
  }

  // The viewer run by a shell that prints its exit status when it ends.
  TmuxPane openReporting(const std::string& directory, const std::string& arguments = "") {
    return TmuxPane({.command = {"sh", "-c", std::string(VIEWER_PROGRAM) + " " + arguments +
                                                 "; echo status=$?; sleep 60"},
                     .directory = directory});
  }

  // Sends one key once the reader waits for it: keys that arrive while it is still busy are
  // dropped, as they should be.
  static void press(TmuxPane& pane, const std::string& key) {
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer")) << pane.capture().dump();
    pane.sendKeys({key});
  }

  // Answers the exit question and waits for the way out to finish.
  static bool answerYes(TmuxPane& pane, const std::function<bool()>& ended) {
    press(pane, "y");
    return TmuxPane::waitUntil(ended);
  }

  static bool rowStartsWith(const TmuxPane& pane, int row, std::string_view text) {
    return pane.waitFor([&](const PaneScreen& s) { return s.row(row).starts_with(text); });
  }
};

TEST_F(ViewerE2E, FirstPageStatusRowAndHighlight) {
  TmuxPane pane = open();
  ASSERT_TRUE(pane.waitForText("F1=HELP F6=MARK")) << pane.capture().dump();
  const PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(0), "Welcome to the test set");
  EXPECT_EQ(cellsOf(s, 24, 0, 7), "   ↓↓  ");
  EXPECT_EQ(cellsOf(s, 24, 7, 73), "Screen 1 of 2  START.TXT                           F1=HELP F6=MARK       ");
  // The first link in highlightAttr (70h: black on white), the text in 07h.
  EXPECT_EQ(s.at(1, 5).style.background, 7);
  EXPECT_EQ(s.at(1, 5).style.foreground, 0);
  EXPECT_EQ(s.at(1, 27).style.background, 7);
  EXPECT_NE(s.at(1, 28).style.background, 7);
  EXPECT_NE(s.at(0, 0).style.background, 7);
  EXPECT_EQ(s.at(24, 10).style.background, 7);
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
}

TEST_F(ViewerE2E, ALargeDocumentShowsItsFirstPageWhileTheRestLoads) {
  // 512 MB, all but its first lines a hole: the load takes long enough to be seen (about a second
  // here), and the page comes within a few milliseconds.
  const std::string path = dir.write("BIG.TXT", dosText("The first line, and a <NEXT.TXT> link\n" + numbered(1, 60)));
  std::filesystem::resize_file(path, std::uintmax_t{512} << 20);
  TmuxPane pane = open({"BIG.TXT"});
  // "Please Wait" takes the status row in an update of its own, before the page goes out: the
  // page is there once its last row is. The screen looked at is the one that met the wait, as the
  // load may end right after it.
  PaneScreen loading;
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) {
    loading = s;
    return (s.row(24).find("Please Wait") != std::string::npos && s.trimmedRow(23) == "line 23") ||
           s.row(24).find("Screen 1 of") != std::string::npos;
  })) << pane.capture().dump();
  ASSERT_NE(loading.row(24).find("Please Wait"), std::string::npos) << "the page came only with the whole text\n"
                                                                     << loading.dump();
  EXPECT_EQ(loading.trimmedRow(0), "The first line, and a <NEXT.TXT> link");
  EXPECT_EQ(loading.at(0, 22).style.background, 7) << "the first link is highlighted already";
  ASSERT_TRUE(pane.waitForText("Screen 1 of", std::chrono::seconds(120))) << pane.capture().dump();
  const PaneScreen loaded = pane.capture();
  for (int row = 0; row < 24; ++row) EXPECT_EQ(loaded.row(row), loading.row(row)) << "row " << row;
}

TEST_F(ViewerE2E, MovementKeysAndTheExitQuestion) {
  TmuxPane pane = openReporting(dir.path());
  ASSERT_TRUE(pane.waitForText("F1=HELP"));
  press(pane, "Down");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.at(1, 32).style.background == 7; }));
  EXPECT_NE(pane.capture().at(1, 5).style.background, 7);
  // A page is drawn afresh from the top, and its status row comes last: the up arrows, the last
  // cells of the row, tell that it is all there.
  const auto pageWithUpArrows = [&](std::string_view firstRow) {
    return pane.waitFor([&](const PaneScreen& s) {
      return s.row(0).starts_with(firstRow) && s.row(24).find("↑↑") != std::string::npos;
    });
  };
  press(pane, "NPage");
  ASSERT_TRUE(pageWithUpArrows("line 24")) << pane.capture().dump();
  EXPECT_TRUE(pane.capture().row(24).ends_with("↑↑   "));
  press(pane, "Home");
  ASSERT_TRUE(rowStartsWith(pane, 0, "Welcome"));
  press(pane, "End");
  ASSERT_TRUE(pageWithUpArrows("line 17")) << pane.capture().dump();
  EXPECT_EQ(pane.capture().trimmedRow(12), "line 29");
  press(pane, "PPage");
  ASSERT_TRUE(rowStartsWith(pane, 0, "Welcome"));

  press(pane, "q");
  ASSERT_TRUE(pane.waitForText("Exit (Y/N) N"));
  press(pane, "n");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.contains("F1=HELP"); }));
  press(pane, "x");
  ASSERT_TRUE(pane.waitForText("Exit (Y/N) N"));
  ASSERT_TRUE(answerYes(pane, [&] { return pane.capture().contains("status=0"); })) << pane.capture().dump();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  // The normal screen comes back as it was before the reader started.
  EXPECT_EQ(pane.capture().trimmedRow(0), "status=0");
  EXPECT_EQ(pane.capture().trimmedRow(1), "");
}

TEST_F(ViewerE2E, MissingStartDocumentIsReportedWithStatus1) {
  ScratchDirectory empty;
  TmuxPane pane = openReporting(empty.path());
  // The box goes out row by row: its bottom row, drawn last, shows it whole.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) {
    return s.contains("START.TXT: file not found -- HIT ANY KEY") && s.row(13).find("╝") != std::string::npos;
  })) << pane.capture().dump();
  const PaneScreen s = pane.capture();
  EXPECT_EQ(cellsOf(s, 12, 20, 2), "║ ");
  EXPECT_EQ(cellsOf(s, 11, 20, 2), "╔═");
  EXPECT_EQ(cellsOf(s, 13, 63, 1), "╝");
  press(pane, "Space");
  ASSERT_TRUE(pane.waitForText("status=1")) << pane.capture().dump();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
}

TEST_F(ViewerE2E, EscapeSequencesInADocumentShowAsGlyphs) {
  dir.write("ESC.TXT", dosText("\x1b[31mred\x1b[0m \x1b]0;stolen title\x07 \x1b]52;c;aGk=\x07 \x9b" "2J end\n"));
  TmuxPane pane({.command = {VIEWER_PROGRAM, "ESC.TXT"}, .directory = dir.path(),
                 .tmuxOptions = {{"set-clipboard", "on"}}});
  ASSERT_TRUE(pane.waitForText("F1=HELP"));
  const PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(0), "←[31mred←[0m ←]0;stolen title• ←]52;c;aGk=• ¢2J end");
  EXPECT_EQ(s.at(0, 5).style.foreground, s.at(0, 0).style.foreground);
  EXPECT_EQ(pane.format("#{pane_title}").find("stolen"), std::string::npos);
  EXPECT_EQ(pane.tmux({"list-buffers"}), "");  // OSC 52 reached no clipboard
}

TEST_F(ViewerE2E, FollowingLinksIntoADirectoryAndBack) {
  TmuxPane pane = openReporting(dir.path());
  ASSERT_TRUE(pane.waitForText("F1=HELP"));
  press(pane, "Enter");
  // The status row, drawn after the page, names the chapter once the page is all there.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) {
    return s.row(6).starts_with("The Summary is here") && s.row(24).find("CHAPTER2.TXT") != std::string::npos;
  })) << pane.capture().dump();
  EXPECT_TRUE(pane.capture().row(24).find("Screen 2 of 4  CHAPTER2.TXT") != std::string::npos);
  EXPECT_EQ(pane.capture().at(6, 4).style.background, 7);  // the match, not a link
  press(pane, "Left");
  ASSERT_TRUE(rowStartsWith(pane, 0, "Welcome"));
  // One key at a time: keys typed ahead of the reader are dropped, as they should be.
  press(pane, "Down");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.at(1, 32).style.background == 7; }));
  press(pane, "Down");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.at(2, 9).style.background == 7; }));
  press(pane, "Enter");
  ASSERT_TRUE(rowStartsWith(pane, 0, "History shelf"));
  press(pane, "F1");
  ASSERT_TRUE(rowStartsWith(pane, 0, "The keys of the reader"));
  press(pane, "Escape");
  ASSERT_TRUE(rowStartsWith(pane, 0, "History shelf"));
  press(pane, "Escape");
  ASSERT_TRUE(rowStartsWith(pane, 0, "Welcome"));
  press(pane, "q");
  ASSERT_TRUE(pane.waitForText("Exit (Y/N) N"));
  ASSERT_TRUE(answerYes(pane, [&] { return pane.capture().contains("status=0"); }))
      << pane.capture().dump();
}

TEST_F(ViewerE2E, ScreenImageFillsAllRowsAndItsLinkBlinks) {
  std::string image(4000, '\0');
  for (int cell = 0; cell < 2000; ++cell) {
    image[2 * cell] = ' ';
    image[2 * cell + 1] = 0x1E;  // yellow on blue
  }
  const std::string link = "<HELP.TXT>";
  for (std::size_t i = 0; i < link.size(); ++i) image[2 * (80 * 5 + 30 + i)] = link[i];
  const std::string bottom = "the bottom row of the image";
  for (std::size_t i = 0; i < bottom.size(); ++i) image[2 * (80 * 24 + i)] = bottom[i];
  dir.write("TITLE.SCR", image);
  TmuxPane pane = open({"--blink=terminal", "TITLE.SCR"});
  ASSERT_TRUE(pane.waitForText("the bottom row of the image")) << pane.capture().dump();
  const PaneScreen s = pane.capture();
  EXPECT_EQ(s.at(0, 0).style.background, 4);
  EXPECT_EQ(s.at(24, 0).style.foreground, 11);
  EXPECT_TRUE(s.at(5, 30).style.blink);
  EXPECT_FALSE(s.at(5, 40).style.blink);
  EXPECT_EQ(s.at(5, 30).style.background, 4);
  press(pane, "Enter");
  ASSERT_TRUE(rowStartsWith(pane, 0, "The keys of the reader"));

  // Without any blink the link that Enter follows is still marked, in reverse.
  TmuxPane still = open({"--blink=none", "TITLE.SCR"});
  ASSERT_TRUE(still.waitForText("the bottom row of the image")) << still.capture().dump();
  const PaneScreen n = still.capture();
  EXPECT_TRUE(n.at(5, 30).style.reverse);
  EXPECT_FALSE(n.at(5, 40).style.reverse);
  EXPECT_FALSE(n.at(5, 30).style.blink);
}

TEST_F(ViewerE2E, OutputOfAnotherProgramIsRepairedByAFullRefreshAndByCtrlL) {
  TmuxPane pane = open();
  ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
  // A background job writes on the terminal and leaves the cursor somewhere else.
  const auto scribble = [&](const std::string& text) {
    std::ofstream tty(pane.format("#{pane_tty}"));
    tty << "\033[3;5H" << text << "\033[20;1H" << std::flush;
    ASSERT_TRUE(pane.waitForText(text)) << pane.capture().dump();
  };
  scribble("STRAY OUTPUT ONE");
  press(pane, "Enter");  // follows the first link: the whole screen is drawn
  // The start page names CHAPTER2.TXT in its own text: only the status row tells that the
  // link was followed, and it is drawn last.
  const auto statusNamesChapter = [](const PaneScreen& s) {
    return s.row(24).find("CHAPTER2.TXT") != std::string::npos;
  };
  ASSERT_TRUE(pane.waitFor(statusNamesChapter)) << pane.capture().dump();
  const PaneScreen followed = pane.capture();
  EXPECT_FALSE(followed.contains("STRAY OUTPUT ONE")) << followed.dump();
  // Every row in its place, none left with a part of the page before.
  EXPECT_EQ(followed.trimmedRow(0), "line 24") << followed.dump();
  EXPECT_EQ(followed.trimmedRow(23), "line 47");

  scribble("STRAY OUTPUT TWO");
  press(pane, "C-l");
  // The refresh clears the screen before it draws the page again, and the pane may be read in
  // between: the repair is done once the status row, drawn last, is back.
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) {
    return !s.contains("STRAY OUTPUT TWO") && statusNamesChapter(s);
  })) << pane.capture().dump();
  const PaneScreen s = pane.capture();
  EXPECT_EQ(s.trimmedRow(2), "line 26") << s.dump();
  EXPECT_EQ(s.trimmedRow(23), "line 47");
}

TEST_F(ViewerE2E, EndSignalsAndAForeignBusErrorRestoreTheTerminal) {
  // A bus error that comes from no document of ours ends the reader by that signal.
  for (const auto& [name, status] : {std::pair{"TERM", 143}, std::pair{"QUIT", 131}, std::pair{"BUS", 135}}) {
    SCOPED_TRACE(name);
    TmuxPane pane({.command = {"sh", "-c", "ulimit -c 0; " + std::string(VIEWER_PROGRAM) + "; echo status=$?; sleep 60"},
                   .directory = dir.path()});
    ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
    ASSERT_TRUE(pane.waitUntil([&] { return pane.format("#{alternate_on}") == "1"; }));
    // Only this pane's reader: the shell's child.
    pane.tmux({"run-shell", std::string("pkill -") + name + " -P " + std::to_string(pane.pid())});
    ASSERT_TRUE(pane.waitForText("status=" + std::to_string(status))) << pane.capture().dump();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  }
}

TEST_F(ViewerE2E, OptionsAndAnUnfitTerminal) {
  // Each run reports its exit status on the pane once the program has ended.
  auto run = [&](const std::string& line, const std::string& term = "tmux-256color") {
    return TmuxPane({.command = {"sh", "-c", line + "; echo status=$?; sleep 60"},
                     .directory = dir.path(), .term = term});
  };
  const std::string viewer = VIEWER_PROGRAM;
  TmuxPane help = run(viewer + " --help");
  EXPECT_TRUE(help.waitForText("Usage: viewer")) << help.capture().dump();
  EXPECT_TRUE(help.waitForText("status=0")) << help.capture().dump();
  TmuxPane bad = run(viewer + " --frobnicate");
  EXPECT_TRUE(bad.waitForText("unknown option '--frobnicate'")) << bad.capture().dump();
  EXPECT_TRUE(bad.waitForText("status=2"));
  TmuxPane graphics = run("VIEWER_GRAPHICS=plasma " + viewer);
  EXPECT_TRUE(graphics.waitForText("unknown graphics adapter")) << graphics.capture().dump();
  EXPECT_TRUE(graphics.waitForText("status=2")) << graphics.capture().dump();
  TmuxPane dumb = run(viewer, "dumb");
  EXPECT_TRUE(dumb.waitForText("status=1")) << dumb.capture().dump();
  TmuxPane small({.command = {"sh", "-c", viewer + "; echo status=$?; sleep 60"}, .directory = dir.path(),
                  .columns = 60, .rows = 20});
  EXPECT_TRUE(small.waitForText("status=1")) << small.capture().dump();

  // An option or a terminal type that holds an escape sequence reaches the messages escaped.
  TmuxPane hostile = run(viewer + " \"$(printf '%s\\033]0;title\\007' --)\" 2> errors; TERM=\"$(printf 'x\\033[31m')\" " +
                         viewer + " 2>> errors");
  ASSERT_TRUE(hostile.waitForText("status=1")) << hostile.capture().dump();
  const std::string errors = dir.read("errors");
  EXPECT_EQ(errors.find('\033'), std::string::npos) << errors;
  EXPECT_NE(errors.find("unknown option '--\\x1b]0;title\\x07'"), std::string::npos) << errors;
  EXPECT_NE(errors.find("x\\x1b[31m"), std::string::npos) << errors;
}

}  // namespace

// The mouse in a real terminal: the reader asks tmux for reports in the SGR form while it runs and
// switches them off when it ends; clicks and the wheel, sent as a terminal sends them, act; with
// --no-mouse nothing is asked for and a report that comes all the same does nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::TmuxPane;

// A report of the SGR form; row and column count from 1, as the terminal sends them.
std::string sgrReport(int button, int row, int column, char final) {
  return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
}
std::string clickAt(int row, int column) { return sgrReport(0, row, column, 'M') + sgrReport(0, row, column, 'm'); }

class MouseE2E : public ::testing::Test {
 protected:
  e2e::ScratchDirectory dir;

  void SetUp() override {
    std::string start = "Mouse test\nGo to <A.TXT> or <B.TXT>\n";
    for (int i = 2; i < 60; ++i) start += "line " + std::to_string(i) + "\n";
    dir.write("START.TXT", dosText(start));
    dir.write("A.TXT", dosText("This is A\n"));
    dir.write("B.TXT", dosText("This is B\n"));
  }

  TmuxPane open(const std::vector<std::string>& options, const std::string& term = "tmux-256color") {
    std::vector<std::string> command{VIEWER_PROGRAM};
    command.insert(command.end(), options.begin(), options.end());
    return TmuxPane({.command = command, .directory = dir.path(), .term = term});
  }

  static std::string mouseModes(const TmuxPane& pane) {
    return pane.format("any=#{mouse_any_flag} sgr=#{mouse_sgr_flag}");
  }

  static void send(TmuxPane& pane, const std::string& bytes) {
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer")) << pane.capture().dump();
    pane.sendBytes(bytes);
  }

  static bool showsFirstRow(const TmuxPane& pane, std::string_view text) {
    return pane.waitFor([&](const PaneScreen& s) { return s.trimmedRow(0) == text; });
  }
};

TEST_F(MouseE2E, ClicksAndTheWheelActAndTheReportsAreOffAfterwards) {
  for (const char* term : {"tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(term);
    TmuxPane pane = open({}, term);
    ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
    EXPECT_EQ(mouseModes(pane), "any=1 sgr=1");

    send(pane, clickAt(2, 21));  // on <B.TXT>
    ASSERT_TRUE(showsFirstRow(pane, "This is B")) << pane.capture().dump();
    send(pane, "\033");
    ASSERT_TRUE(showsFirstRow(pane, "Mouse test")) << pane.capture().dump();
    // Back on B: the wheel turned up moves to A, and a key follows it.
    send(pane, sgrReport(64, 10, 10, 'M'));
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendKeys({"Enter"});
    ASSERT_TRUE(showsFirstRow(pane, "This is A")) << pane.capture().dump();
    send(pane, "\033");
    ASSERT_TRUE(showsFirstRow(pane, "Mouse test")) << pane.capture().dump();

    send(pane, clickAt(25, 4));  // the status row's down arrows
    ASSERT_TRUE(showsFirstRow(pane, "line 24")) << pane.capture().dump();

    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendKeys({"q"});
    ASSERT_TRUE(pane.waitForText("Exit (Y/N)")) << pane.capture().dump();
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendKeys({"y"});
    const auto status = pane.waitForExit();
    ASSERT_TRUE(status) << pane.capture().dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(mouseModes(pane), "any=0 sgr=0");
  }
}

TEST_F(MouseE2E, WithoutTheMouseNothingIsAskedForAndAReportDoesNothing) {
  // xterm's entry, where curses itself knows the reports: their bytes once came as keys, and the
  // M of "0;5;2M" bookmarked the page.
  TmuxPane pane = open({"--no-mouse"}, "xterm-256color");
  ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
  EXPECT_EQ(mouseModes(pane), "any=0 sgr=0");
  // The report and Enter in one write, as the report alone starts no new wait for a key: the first
  // link is still the current one.
  send(pane, clickAt(2, 8) + "\r");
  ASSERT_TRUE(showsFirstRow(pane, "This is A")) << pane.capture().dump();
  EXPECT_FALSE(dir.exists("BOOKMARK.TXT"));
}

}  // namespace

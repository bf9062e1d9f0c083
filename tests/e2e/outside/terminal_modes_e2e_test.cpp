// The terminal lent to children and taken back in a real terminal: its modes the same before the
// reader, inside every child and after the reader, however often it was lent and whatever the
// children did to it; Ctrl+C for the child alone; Ctrl+Z stopping the child and the reader with
// it, so that the shell that started the reader gets the terminal until fg.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <utility>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/e2e/outside/reader_pane.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::TmuxPane;
using namespace outside_e2e;

constexpr const char* FirstLine = "Run <DOS printf . | tee -a runs> often";

bool pageShown(const PaneScreen& s) { return s.trimmedRow(0) == FirstLine && s.contains("F1=HELP"); }

class TerminalModesE2E : public ::testing::Test {
 protected:
  e2e::ScratchDirectory dir;

  void SetUp() override { dir.write("START.TXT", dosText(std::string(FirstLine) + "\nline two\n")); }

  // A run of the command, its pause answered, and the page back.
  static void runAndComeBack(TmuxPane& pane, const std::string& command) {
    ASSERT_TRUE(runAtPrompt(pane, command));
    ASSERT_TRUE(answerPause(pane)) << command << "\n" << pane.capture().dump();
    ASSERT_TRUE(pane.waitFor(pageShown)) << command << "\n" << pane.capture().dump();
  }
};

TEST_F(TerminalModesE2E, TheModesAreTheShellsInEveryChildAndAfterwardsWhateverTheChildrenDid) {
  // With job control on, the reader is a job of its own, as an interactive shell starts it: Ctrl+C
  // goes to its group and not to the shell that notes the modes.
  TmuxPane pane({.command = {"sh", "-c",
                             "set -m; stty -g > before; '" + std::string(VIEWER_PROGRAM) +
                                 "'; status=$?; stty -g > after; exit $status"},
                 .directory = dir.path(),
                 .environment = InterpreterEnvironment});
  ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();

  // The terminal lent and taken back many times over: the link, then a key for the pause.
  constexpr int HandOvers = 100;
  for (int i = 0; i < HandOvers; ++i) {
    ASSERT_TRUE(pressWhenWaiting(pane, {"Enter"})) << "run " << i;
    ASSERT_TRUE(pressWhenWaiting(pane, {"x"})) << "pause " << i << "\n" << pane.capture().dump();
  }
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  EXPECT_EQ(dir.read("runs"), std::string(HandOvers, '.'));
  EXPECT_TRUE(pageShown(pane.capture())) << pane.capture().dump();

  ASSERT_NO_FATAL_FAILURE(runAndComeBack(pane, "stty -echo"));
  ASSERT_NO_FATAL_FAILURE(runAndComeBack(pane, "stty raw"));
  ASSERT_NO_FATAL_FAILURE(runAndComeBack(pane, "kill -KILL $$"));

  // An interactive shell takes the terminal for a group of its own; killed, it cannot give it
  // back, and the reader must take it itself or be stopped at its next read.
  ASSERT_TRUE(runAtPrompt(pane, ""));
  ASSERT_TRUE(pane.waitForText("child$")) << pane.capture().dump();
  pane.sendText("echo $$ > shell");
  pane.sendKeys({"Enter"});
  const int shell = notedPid(dir, "shell");
  ASSERT_GT(shell, 0);
  ::kill(shell, SIGKILL);
  ASSERT_TRUE(pane.waitFor(pageShown)) << pane.capture().dump();

  // Ctrl+C and Ctrl+\ end the child; the reader, which ignores them meanwhile, pauses and goes on.
  for (const auto& [interrupt, noted] : {std::pair<std::string, std::string>{"C-c", "interrupted"},
                                          {"C-\\", "quit"}}) {
    ASSERT_TRUE(runAtPrompt(pane, notedSleep(noted)));
    const int sleeper = notedPid(dir, noted);
    ASSERT_GT(sleeper, 0);
    ASSERT_TRUE(TmuxPane::waitUntil([&] { return runsInForeground(sleeper); }));
    pane.sendKeys({interrupt});
    ASSERT_TRUE(answerPause(pane)) << interrupt << "\n" << pane.capture().dump();
    ASSERT_TRUE(pane.waitFor(pageShown)) << interrupt << "\n" << pane.capture().dump();
    EXPECT_FALSE(pane.exited());
  }

  // An interactive shell that leaves the terminal raw comes back with no pause, the one run in
  // which no key wait sets the modes again before the page.
  ASSERT_TRUE(runAtPrompt(pane, ""));
  ASSERT_TRUE(pane.waitForText("child$")) << pane.capture().dump();
  pane.sendText("stty raw -echo; exit");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitFor(pageShown)) << pane.capture().dump();

  ASSERT_NO_FATAL_FAILURE(runAndComeBack(pane, "stty -g > inside"));
  ASSERT_TRUE(pressWhenWaiting(pane, {"q"}));
  ASSERT_TRUE(pane.waitForText("Exit (Y/N)")) << pane.capture().dump();
  ASSERT_TRUE(pressWhenWaiting(pane, {"y"}));
  const auto status = pane.waitForExit();
  ASSERT_TRUE(status) << pane.capture().dump();
  EXPECT_EQ(status->code, 0) << "signal " << status->signal << "\n" << pane.capture().dump();

  const std::string before = dir.read("before");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(dir.read("inside"), before);
  EXPECT_EQ(dir.read("after"), before);
}

TEST_F(TerminalModesE2E, CtrlZStopsTheChildAndTheReaderUntilTheShellBringsThemBack) {
  TmuxPane pane({.command = {"bash", "--norc", "--noprofile", "-i"},
                 .directory = dir.path(),
                 .environment = {"COMSPEC=/bin/sh", "SHELL=/bin/sh", "PS1=shell$ "}});
  ASSERT_TRUE(pane.waitForText("shell$")) << pane.capture().dump();
  const int shell = pane.pid();
  pane.sendText("'" + std::string(VIEWER_PROGRAM) + "'");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitFor(pageShown)) << pane.capture().dump();

  ASSERT_TRUE(runAtPrompt(pane, notedSleep("sleeper")));
  const int sleeper = notedPid(dir, "sleeper");
  ASSERT_GT(sleeper, 0);
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return runsInForeground(sleeper); }));
  // The shell made the reader the leader of the job's group, the child's too.
  const int reader = processState(sleeper).value_or(ProcessState{}).group;
  ASSERT_GT(reader, 0);

  pane.sendKeys({"C-z"});
  ASSERT_TRUE(pane.waitForText("Stopped")) << pane.capture().dump();
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return stateLetter(reader) == 'T'; }));
  EXPECT_EQ(stateLetter(sleeper), 'T');
  EXPECT_EQ(processState(shell).value_or(ProcessState{}).terminalGroup, shell) << "the shell has the terminal";

  pane.sendText("fg");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return runsInForeground(sleeper); })) << pane.capture().dump();
  EXPECT_NE(stateLetter(reader), 'T');
  pane.sendKeys({"C-c"});
  ASSERT_TRUE(answerPause(pane)) << pane.capture().dump();
  ASSERT_TRUE(pane.waitFor(pageShown)) << pane.capture().dump();

  ASSERT_TRUE(pressWhenWaiting(pane, {"q"}));
  ASSERT_TRUE(pane.waitForText("Exit (Y/N)")) << pane.capture().dump();
  ASSERT_TRUE(pressWhenWaiting(pane, {"y"}));
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return stateLetter(reader) == '-'; }));
  pane.sendText("echo status=$?");
  pane.sendKeys({"Enter"});
  EXPECT_TRUE(pane.waitForText("status=0")) << pane.capture().dump();
}

}  // namespace

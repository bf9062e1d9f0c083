// The wait for a program's key wait, with a shell line standing in for the program: it announces
// a wait as the programs do, by writing its name to the descriptor in PAGEWALK_KEY_WAIT_FD.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/harness/tmux_pane.h"

namespace {

using e2e::TmuxPane;

// Long enough for a shell line to answer many times over, short enough to fail quickly.
constexpr std::chrono::milliseconds Briefly{500};

TmuxPane paneRunning(const std::string& line) { return TmuxPane({.command = {"sh", "-c", line}}); }

TEST(WaitingForKeys, TheProgramSaysWhenItWaitsWhateverTheKernelShowsOfIt) {
  // Asleep in nanosleep, not in a poll or a terminal read: only its own word says it waits.
  TmuxPane pane = paneRunning("echo pretend >&\"$PAGEWALK_KEY_WAIT_FD\"; exec sleep 60");
  EXPECT_TRUE(pane.waitUntilWaitingForKeys("pretend"));
  EXPECT_FALSE(pane.waitUntilWaitingForKeys("another", Briefly)) << "only the program named counts";
}

TEST(WaitingForKeys, AWaitAnnouncedBeforeTheLastInputIsOver) {
  TmuxPane pane = paneRunning(
      "echo pretend >&\"$PAGEWALK_KEY_WAIT_FD\"; read first; read second; "
      "echo pretend >&\"$PAGEWALK_KEY_WAIT_FD\"; exec sleep 60");
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("pretend"));
  pane.sendText("1\n");
  EXPECT_FALSE(pane.waitUntilWaitingForKeys("pretend", Briefly)) << "the wait that 1 ended counted";
  pane.sendKeys({"2", "Enter"});
  EXPECT_TRUE(pane.waitUntilWaitingForKeys("pretend"));
}

}  // namespace

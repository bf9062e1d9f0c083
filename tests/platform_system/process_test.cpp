// Starting programs and waiting for them.
#include "platform/system/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/scratch_directory.h"

namespace {

using platform::CouldNotStart;
using platform::runProgram;

TEST(RunProgram, GivesTheExitStatusOrOneHundredTwentyEightPlusTheSignal) {
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "exit 0"}), 0);
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "exit 7"}), 7);
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "kill -KILL $$"}), 128 + SIGKILL);
}

TEST(RunProgram, PassesTheArgumentsAsGiven) {
  testing_support::ScratchDirectory dir;
  const std::string log = dir.file("log");
  EXPECT_EQ(runProgram("/bin/sh", {"name0", "-c", "printf '%s|' \"$0\" \"$@\" > \"$0\"", log, "a b", ""}), 0);
  EXPECT_EQ(dir.read("log"), log + "|a b||");
}

TEST(RunProgram, TellsWhatCouldNotBeStarted) {
  testing_support::ScratchDirectory dir;
  testing_support::writeShellScript(dir.file("plain"), "exit 0", false);
  EXPECT_EQ(runProgram(dir.file("missing"), {"missing"}), CouldNotStart);
  EXPECT_EQ(runProgram(dir.file("plain"), {"plain"}), CouldNotStart);
  EXPECT_EQ(runProgram(dir.path(), {"dir"}), CouldNotStart);
  EXPECT_EQ(runProgram("", {}), CouldNotStart);
}

TEST(RunProgram, InterruptMeantForTheChildDoesNotEndTheCaller) {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  // The child interrupts its parent too, as Ctrl+C on the terminal would.
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "kill -INT $PPID; exit 3"}), 3);
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(RunCommandLine, RunsTheLineWithDashC) {
  testing_support::ScratchDirectory dir;
  const std::string log = dir.file("log");
  testing_support::writeShellScript(dir.file("interp"), "printf '%s|' \"$@\" > " + log);
  EXPECT_EQ(platform::runCommandLine(dir.file("interp"), "examiner  quest.dat qresult"), 0);
  EXPECT_EQ(dir.read("log"), "-c|examiner  quest.dat qresult|");
  EXPECT_EQ(platform::runCommandLine("sh", "exit 5"), 5);
}

TEST(RunCommandLine, NeverTakesTheInterpreterFromTheCurrentDirectory) {
  testing_support::ScratchDirectory dir;
  testing_support::writeShellScript(dir.file("localsh"), "exit 0");
  const std::string previous = std::getenv("PATH") ? std::getenv("PATH") : "";
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  ::setenv("PATH", ".::/bin", 1);
  const int status = platform::runCommandLine("localsh", "exit 0");
  ::setenv("PATH", previous.c_str(), 1);
  ASSERT_EQ(::chdir(cwd), 0);
  std::free(cwd);
  EXPECT_EQ(status, CouldNotStart);
}

}  // namespace

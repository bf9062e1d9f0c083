// Starting programs and waiting for them.
#include "platform/system/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

using platform::CouldNotStart;
using platform::runProgram;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  // The process's own directory is what is looked at, so the try is made in a child that stands in
  // the directory holding localsh; the test binary itself never moves.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(2);
    ::setenv("PATH", ".::/bin", 1);
    ::_exit(platform::runCommandLine("localsh", "exit 0") == CouldNotStart ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the interpreter was taken from the current directory";
}

TEST(RunCommandLine, StartsTheChildInTheDirectoryGivenWithoutItsDescriptor) {
  testing_support::ScratchDirectory dir;
  const std::string inside = dir.makeDirectory("inside");
  const auto directory = platform::DirectoryHandle::open(inside);
  ASSERT_TRUE(directory);
  const std::string held = "/proc/self/fd/" + std::to_string(directory->descriptor());
  // test is built into the shell, so it looks at the shell's own descriptors.
  EXPECT_EQ(platform::runCommandLine(*directory, "sh", "test -e " + held + " && exit 3; pwd -P > where"), 0);
  EXPECT_EQ(fileText(inside + "/where"), inside + "\n");
  EXPECT_EQ(runProgram(*directory, "/bin/sh", {"sh", "-c", "pwd -P > again"}), 0);
  EXPECT_EQ(fileText(inside + "/again"), inside + "\n");
}

}  // namespace

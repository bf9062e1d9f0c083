// Starting programs and waiting for them.
#include "platform/system/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

using platform::CouldNotStart;
using platform::runProgram;

// Reads byte for byte up to the end. A file that cannot be opened gives an empty string, so a
// missing output shows up as a failed comparison in the caller.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RunProgram, GivesTheExitStatusOrOneHundredTwentyEightPlusTheSignal) {
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "exit 0"}), 0);
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "exit 7"}), 7);
  // SIGKILL cannot be caught, so the shell leaves no exit code of its own and the result has to be
  // made from the signal: 128 + 9 = 137.
  EXPECT_EQ(runProgram("/bin/sh", {"sh", "-c", "kill -KILL $$"}), 128 + SIGKILL);
}

TEST(RunProgram, PassesTheArgumentsAsGiven) {
  testing_support::ScratchDirectory dir;
  const std::string log = dir.file("log");
  // After -c and the script, sh takes the next argument as $0 and the rest as $@. So $0 is the
  // log's path, and printf repeats its format for the path, "a b" and the empty argument, which
  // leaves the bare last bar. The space and the empty argument would be lost if the arguments were
  // joined into one line and split again.
  EXPECT_EQ(runProgram("/bin/sh", {"name0", "-c", "printf '%s|' \"$0\" \"$@\" > \"$0\"", log, "a b", ""}), 0);
  EXPECT_EQ(dir.read("log"), log + "|a b||");
}

TEST(RunProgram, TellsWhatCouldNotBeStarted) {
  testing_support::ScratchDirectory dir;
  testing_support::writeShellScript(dir.file("plain"), "exit 0", false);
  EXPECT_EQ(runProgram(dir.file("missing"), {"missing"}), CouldNotStart);
  EXPECT_EQ(runProgram(dir.file("plain"), {"plain"}), CouldNotStart);
  // A directory may carry execute bits too, but there they mean search permission, so starting it
  // still fails.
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
  // Getting here shows that the caller outlived the SIGINT. The handler must also be the one found
  // before, so nothing set up for the wait may outlast it.
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(RunCommandLine, RunsTheLineWithDashC) {
  testing_support::ScratchDirectory dir;
  const std::string log = dir.file("log");
  testing_support::writeShellScript(dir.file("interp"), "printf '%s|' \"$@\" > " + log);
  // The two spaces after "examiner" must survive: the interpreter gets the whole line as one
  // argument after -c, so the log holds two fields and not four.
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
  // The child ends with 2 if it cannot enter the directory, 1 if localsh was started and 0 if it
  // was refused. Its PATH names the current directory in both spellings, "." and the empty entry
  // between the colons. It leaves by _exit so that it does not run the test program's own exit
  // handlers.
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
  // The number is the parent's descriptor, but /proc/self is resolved by whoever looks, so in the
  // child the path exists only if the descriptor was inherited. Then the line exits with 3;
  // otherwise it goes on to pwd and ends with 0. The relative name "where" also puts the output in
  // the directory the child started in.
  const std::string held = "/proc/self/fd/" + std::to_string(directory->descriptor());
  // test is built into the shell, so it looks at the shell's own descriptors.
  EXPECT_EQ(platform::runCommandLine(*directory, "sh", "test -e " + held + " && exit 3; pwd -P > where"), 0);
  EXPECT_EQ(fileText(inside + "/where"), inside + "\n");
  EXPECT_EQ(runProgram(*directory, "/bin/sh", {"sh", "-c", "pwd -P > again"}), 0);
  EXPECT_EQ(fileText(inside + "/again"), inside + "\n");
}

TEST(RunInterpreter, TellsWhyTheInterpreterCouldNotStart) {
  testing_support::ScratchDirectory dir;
  const auto directory = platform::DirectoryHandle::open(dir.path());
  ASSERT_TRUE(directory);
  testing_support::writeShellScript(dir.file("plain"), "exit 0", false);
  // These bytes are neither a program image nor a "#!" line. The file is made executable so that
  // its format is what stops it, not its permissions.
  dir.write("garbage", std::string(64, '\x01'));
  ASSERT_EQ(::chmod(dir.file("garbage").c_str(), 0755), 0);
  struct Case {
    std::string interpreter;
    int error;
  };
  const Case cases[] = {
      {"no-such-interpreter-anywhere", ENOENT},
      {dir.file("missing"), ENOENT},
      {dir.file("garbage"), ENOEXEC},
      {dir.file("plain"), EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interpreter);
    const platform::CommandRun run = platform::runInterpreter(*directory, c.interpreter, "exit 0");
    EXPECT_EQ(run.status, CouldNotStart);
    EXPECT_EQ(run.startError, c.error);
  }
  // Once the interpreter has started, a non-zero status is the command's own and startError stays
  // 0, which tells it from a failed start.
  const platform::CommandRun ran = platform::runInterpreter(*directory, "sh", "exit 4");
  EXPECT_EQ(ran.status, 4);
  EXPECT_EQ(ran.startError, 0);
}

TEST(RunProgram, AChildStoppedByCtrlZStopsTheWaiterTooAndBothGoOnWhenContinued) {
  testing_support::ScratchDirectory dir;
  const std::string done = dir.file("done");
  // The waiter runs in a process group of its own, so that its stop is seen here and does not
  // stop the test.
  const pid_t waiter = ::fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    ::setpgid(0, 0);
    ::_exit(runProgram("/bin/sh", {"sh", "-c", "kill -TSTP $$; echo went on > " + done}));
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a stop as well as for an end. Without it this call would
  // block, since the stopped waiter does not end until it is continued below.
  ASSERT_EQ(::waitpid(waiter, &status, WUNTRACED), waiter);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the waiter follows its stopped child";
  EXPECT_FALSE(std::filesystem::exists(done));
  ::kill(waiter, SIGCONT);
  // SIGCONT went to the waiter alone, not to its group. The shell can write its line only if the
  // waiter continues it in turn, and the waiter must then still collect its exit status.
  ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fileText(done), "went on\n");
}

}  // namespace

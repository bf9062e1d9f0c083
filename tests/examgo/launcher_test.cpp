// Where examgo looks for examiner and how it starts it: the order of the tries with a recording
// runner, then the built examgo in real directories with fake examiner scripts.
#include "examgo/launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>

#include "tests/support/scratch_directory.h"

namespace {

using testing_support::ScratchDirectory;
using testing_support::writeShellScript;
using Paths = std::vector<std::string>;

// Starts nothing: it notes each attempt in order and reports success just for the paths it was
// given, so a test controls where the search stops.
class RecordingRunner final : public platform::ProcessRunner {
 public:
  explicit RecordingRunner(std::set<std::string> startable) : startable_(std::move(startable)) {}
  int runProgram(const std::string& path, const std::vector<std::string>& argv) override {
    tries.push_back(path);
    // Overwritten at each try, so after a launch it holds the argv of the last program tried; the
    // interpreter fallback leaves it alone.
    arguments = argv;
    // A started program reports 7, a non-zero status, so the launcher has to tell a program that
    // ran and failed from one that could not start.
    return startable_.count(path) ? 7 : platform::CouldNotStart;
  }
  int runCommandLine(const std::string& interpreter, const std::string& line) override {
    // Interpreter and line are joined into one entry so that both kinds of attempt share a single
    // ordered list.
    tries.push_back(interpreter + " -c " + line);
    return 0;
  }
  Paths tries;
  std::vector<std::string> arguments;

 private:
  std::set<std::string> startable_;
};

TEST(LaunchExaminer, TriesTheCurrentDirectoryThenEachPathDirectoryUntilOneStarts) {
  // Just the second PATH directory works, so /e must not appear among the tries. Its entry ends in
  // a slash, and the expected path shows that no second slash is added.
  RecordingRunner runner({"/d/tools/examiner"});
  examgo::launchExaminer("/c/bin:/d/tools/:/e", "/bin/sh", runner);
  EXPECT_EQ(runner.tries, (Paths{"./examiner", "/c/bin/examiner", "/d/tools/examiner"}));
  // argv[0] is the path that was tried, not the bare program name.
  EXPECT_EQ(runner.arguments, (Paths{"/d/tools/examiner", "quest.dat", "qresult"}));
}

TEST(LaunchExaminer, CopyInTheCurrentDirectoryWins) {
  // Both copies could start, so a single recorded try shows that the order decides.
  RecordingRunner runner({"./examiner", "/c/bin/examiner"});
  examgo::launchExaminer("/c/bin", "/bin/sh", runner);
  EXPECT_EQ(runner.tries, Paths{"./examiner"});
}

TEST(LaunchExaminer, FallsBackToTheInterpreterWhenNothingStarts) {
  RecordingRunner exhausted({});
  // The relative entry sub is joined as it stands, without being made absolute. The expected
  // command line is compared byte for byte, including the two spaces after examiner.
  examgo::launchExaminer("/c/bin:sub", "/opt/cmd", exhausted);
  EXPECT_EQ(exhausted.tries, (Paths{"./examiner", "/c/bin/examiner", "sub/examiner",
                                    "/opt/cmd -c examiner  quest.dat qresult"}));
  RecordingRunner noPath({});
  // With no PATH at all there are no directories to walk, yet the current directory is still tried
  // before the interpreter.
  examgo::launchExaminer(std::nullopt, "/opt/cmd", noPath);
  EXPECT_EQ(noPath.tries, (Paths{"./examiner", "/opt/cmd -c examiner  quest.dat qresult"}));
}

TEST(LauncherInterpreter, ComspecUpToItsFirstSpaceThenShellThenBinSh) {
  struct Case {
    const char* comspec;
    const char* shell;
    const char* expected;
  };
  // A leading space puts the cut at position 0, so " /opt/cmd" yields an empty interpreter and
  // SHELL is taken instead. In the last case COMSPEC is cut to nothing and SHELL is empty too,
  // which leaves /bin/sh.
  for (const Case& c : {Case{"/opt/cmd /E:2048 /P", "/bin/bash", "/opt/cmd"},
                        Case{"/opt/cmd", "/bin/bash", "/opt/cmd"},
                        Case{" /opt/cmd", "/bin/bash", "/bin/bash"},
                        Case{"", "/bin/bash", "/bin/bash"},
                        Case{" ", "", "/bin/sh"}}) {
    EXPECT_EQ(examgo::launcherInterpreter(c.comspec, c.shell), c.expected)
        << "COMSPEC '" << c.comspec << "'";
  }
}

// The built examgo, run in a directory of our own with a clean environment.
class ExamgoProgram : public testing::Test {
 protected:
  ExamgoProgram() : work(dir.makeDirectory("work")), log(dir.file("log")) {}

  // A fake examiner at path that logs which copy ran, with what, and where.
  void fakeExaminer(const std::string& path, bool executable = true) const {
    // The dollar expressions are expanded when the script runs, not when it is written. It exits
    // with 7 so that a test expecting 0 also shows that examgo does not pass on the examiner's
    // status.
    writeShellScript(path, "echo \"$0 $* in $(pwd)\" >> \"$LOG\"\nexit 7", executable);
  }
  // Runs examgo in work with the environment entries and arguments given; returns its exit status.
  // What it printed is in printed().
  int runExamgo(const std::string& environment, const std::string& arguments = "ignored arguments") const {
    // env -i drops the inherited variables, so the PATH, COMSPEC or SHELL of whoever runs the
    // tests has no effect; LOG is put back because the scripts write to it. The environment and
    // arguments are pasted in for the shell to split, so callers quote their own paths. The output
    // file is truncated at each run.
    const std::string command = "cd '" + work + "' && env -i LOG='" + log + "' " + environment +
                                " '" EXAMGO_PROGRAM "' " + arguments + " > '" + dir.file("out") + "'";
    const int status = std::system(command.c_str());
    // An abnormal end becomes -1, which no exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string logged() const { return dir.read("log"); }
  std::string printed() const { return dir.read("out"); }

  // Must stay declared before work and log: members are initialised in declaration order, and the
  // constructor builds both from it.
  ScratchDirectory dir;
  std::string work;
  std::string log;
};

TEST_F(ExamgoProgram, CopyInTheCurrentDirectoryWinsOverOneOnPath) {
  const std::string bin = dir.makeDirectory("bin");
  fakeExaminer(bin + "/examiner");
  fakeExaminer(work + "/examiner");
  EXPECT_EQ(runExamgo("PATH='" + bin + "'"), 0);
  EXPECT_EQ(logged(), "./examiner quest.dat qresult in " + work + "\n");
}

TEST_F(ExamgoProgram, PathDirectoriesAreTriedInOrderPastCopiesThatCannotStart) {
  const std::string first = dir.makeDirectory("first");
  const std::string second = dir.makeDirectory("second");
  const std::string third = dir.makeDirectory("third");
  // Present but without execute permission, so starting it fails and the search has to go on.
  fakeExaminer(first + "/examiner", false);
  fakeExaminer(second + "/examiner");
  fakeExaminer(third + "/examiner");
  // The third directory holds a working copy too; one log line from the second shows that the
  // search ended there.
  EXPECT_EQ(runExamgo("PATH='/nonexistent:" + first + ":" + second + "/:" + third + "'"), 0);
  EXPECT_EQ(logged(), second + "/examiner quest.dat qresult in " + work + "\n");
}

TEST_F(ExamgoProgram, RelativePathEntriesAreTakenFromTheCurrentDirectory) {
  dir.makeDirectory("work/tools");
  fakeExaminer(work + "/tools/examiner");
  EXPECT_EQ(runExamgo("PATH='/nonexistent:tools'"), 0);
  // The script sees the relative path as its $0, and its working directory is still work.
  EXPECT_EQ(logged(), "tools/examiner quest.dat qresult in " + work + "\n");
}

TEST_F(ExamgoProgram, FallsBackToTheCommandInterpreter) {
  const std::string interpreter = dir.file("interpreter");
  // printf repeats its format for each argument, so the bars mark where arguments end. The
  // expected log has two: -c, then the whole command line as one argument.
  writeShellScript(interpreter, "printf '%s|' \"$@\" >> \"$LOG\"");
  EXPECT_EQ(runExamgo("PATH='/nonexistent' COMSPEC='" + interpreter + "'"), 0);
  EXPECT_EQ(logged(), "-c|examiner  quest.dat qresult|");
}

TEST_F(ExamgoProgram, ComspecIsCutAtItsFirstSpace) {
  const std::string interpreter = dir.file("interpreter");
  writeShellScript(interpreter, "printf '%s|' \"$@\" >> \"$LOG\"");
  // The single quotes carry the spaces through the shell, so examgo receives the full value and
  // has to cut it itself.
  EXPECT_EQ(runExamgo("PATH='/nonexistent' COMSPEC='" + interpreter + " /E:2048 /P'"), 0);
  EXPECT_EQ(logged(), "-c|examiner  quest.dat qresult|");
}

TEST_F(ExamgoProgram, WithoutPathTheInterpreterIsTheOnlyWayLeft) {
  const std::string interpreter = dir.file("interpreter");
  writeShellScript(interpreter, "printf '%s|' \"$@\" >> \"$LOG\"");
  // Neither PATH nor COMSPEC is set and work holds no examiner, so SHELL supplies the interpreter.
  EXPECT_EQ(runExamgo("SHELL='" + interpreter + "'"), 0);
  EXPECT_EQ(logged(), "-c|examiner  quest.dat qresult|");
}

TEST_F(ExamgoProgram, HelpOrVersionAloneAnswersAndStartsNothing) {
  // This copy would run and write to the log if the search began, which gives the empty log at the
  // end its meaning.
  fakeExaminer(work + "/examiner");
  EXPECT_EQ(runExamgo("PATH=/nonexistent", "--help"), 0);
  EXPECT_TRUE(printed().starts_with("Usage: examgo\n")) << printed();
  EXPECT_EQ(runExamgo("PATH=/nonexistent", "--version"), 0);
  EXPECT_EQ(printed(), "examgo " PAGEWALK_VERSION "\n");
  EXPECT_EQ(logged(), "");
}

// A DOS word may begin with a dash: beside another word, --help is an argument, and ignored.
TEST_F(ExamgoProgram, HelpBesideAnotherWordStartsTheQuiz) {
  fakeExaminer(work + "/examiner");
  EXPECT_EQ(runExamgo("PATH=/nonexistent", "--help quest.dat"), 0);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(logged(), "./examiner quest.dat qresult in " + work + "\n");
}

TEST_F(ExamgoProgram, EndsWithZeroWhenNothingCanBeStarted) {
  // Every stage fails here, the interpreter included, and the exit status is still 0.
  EXPECT_EQ(runExamgo("PATH='/nonexistent' COMSPEC=/nonexistent/cmd SHELL=/nonexistent/sh"), 0);
  EXPECT_EQ(logged(), "");
}

}  // namespace

// The quiz gives the terminal back as it found it when a signal ends it on a question, and around
// Ctrl+Z and fg.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/e2e/signals/terminal_record.h"
#include "tests/examiner/quiz_files.h"

namespace {

using e2e::PaneScreen;
using e2e::TmuxPane;
using e2e_signals::EndingSignal;
using e2e_signals::NormalScreenShowingCursor;
using e2e_signals::screenState;
using e2e_signals::TerminalRecord;

// rowIs compares this with a whole trimmed row, so any stray character there, such as an echoed
// digit, makes the match fail.
const std::string Prompt = "Please enter the number of the correct answer (1-4) ==}";
// EXAMINER_PROGRAM must be a string literal to join its neighbours, and the single quotes keep a
// path with spaces one shell word. The file names are relative, so the pane has to start in the
// directory where SetUp writes quest.dat.
const std::string QuizLine = "'" EXAMINER_PROGRAM "' quest.dat qresult";

class QuizSignals : public testing::Test {
 protected:
  e2e::ScratchDirectory dir;
  TerminalRecord record{dir};
  examiner_test::QuizParts parts;

  void SetUp() override { dir.write("quest.dat", parts.file()); }

  static bool rowIs(const TmuxPane& pane, int row, const std::string& text) {
    return pane.waitFor([&](const PaneScreen& s) { return s.trimmedRow(row) == text; });
  }

  // From the introduction to the first question's answer prompt.
  static bool reachFirstQuestion(TmuxPane& pane) {
    if (!pane.waitUntilWaitingForKeys("examiner")) return false;
    pane.sendKeys({"Space"});
    return pane.waitUntilWaitingForKeys("examiner") && rowIs(pane, 12, Prompt);
  }
};

class QuizEndedBySignal : public QuizSignals, public testing::WithParamInterface<EndingSignal> {};

TEST_P(QuizEndedBySignal, OnAQuestionEndsByItAndLeavesTheTerminalAsItWas) {
  TmuxPane pane({.command = {"sh", "-c", e2e_signals::recordedLine(QuizLine)}, .directory = dir.path()});
  ASSERT_TRUE(reachFirstQuestion(pane)) << pane.capture().dump();
  // The pane's process is the shell running the recorded line, so the quiz is looked for below it;
  // exactly one match is demanded before anything is signalled.
  const std::vector<int> quiz = e2e_signals::descendantsNamed(pane.pid(), "examiner");
  ASSERT_EQ(quiz.size(), 1u);
  ASSERT_EQ(::kill(quiz.front(), GetParam().number), 0);
  // A shell reports a child killed by signal n as 128 + n, so SIGTERM, 15, must give 143. The wait
  // comes before the modes are compared because the status file appears only after both notes of
  // them.
  ASSERT_EQ(record.waitForStatus(), 128 + GetParam().number) << pane.capture().dump();
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
  EXPECT_EQ(screenState(pane), NormalScreenShowingCursor);
}

// The quiz ignores SIGPIPE for its whole run, so that a terminal gone away cannot lose its results.
std::vector<EndingSignal> signalsEndingTheQuiz() {
  std::vector<EndingSignal> all = e2e_signals::endingSignals();
  std::erase_if(all, [](const EndingSignal& s) { return s.number == SIGPIPE; });
  return all;
}

// The signal's name becomes part of the test's name, where googletest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, QuizEndedBySignal, testing::ValuesIn(signalsEndingTheQuiz()),
                         [](const testing::TestParamInfo<EndingSignal>& info) { return info.param.name; });

TEST_F(QuizSignals, ABrokenPipeSignalLeavesTheQuizGoingOn) {
  TmuxPane pane({.command = {"sh", "-c", e2e_signals::recordedLine(QuizLine)}, .directory = dir.path()});
  ASSERT_TRUE(reachFirstQuestion(pane)) << pane.capture().dump();
  const std::vector<int> quiz = e2e_signals::descendantsNamed(pane.pid(), "examiner");
  ASSERT_EQ(quiz.size(), 1u);
  // A result of 0 only says that the signal was sent; that the quiz survived it shows in the
  // answer being counted below.
  ASSERT_EQ(::kill(quiz.front(), SIGPIPE), 0);
  pane.sendText(parts.questions[0].answer);
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("Right 1")) << pane.capture().dump();
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("examiner"));
  pane.sendKeys({"C-c"});
  // Ctrl+C typed at the quiz ends it with status 0, while SIGINT sent with kill is expected as 130
  // in the table above.
  ASSERT_EQ(record.waitForStatus(), 0) << pane.capture().dump();
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
}

TEST_F(QuizSignals, CtrlZOnAQuestionGivesTheShellItsTerminalAndFgGoesOn) {
  // Ctrl+Z and fg need job control, hence an interactive bash; its startup files are skipped so
  // that they cannot replace the PS1 waited for.
  TmuxPane pane({.command = {"bash", "--norc", "--noprofile", "-i"},
                 .directory = dir.path(),
                 .environment = {"PS1=ready$ "}});
  ASSERT_TRUE(pane.waitForText("ready$")) << pane.capture().dump();
  pane.sendText("stty -g > .before");
  pane.sendKeys({"Enter"});
  // The shell creates .before empty before stty writes to it, so the wait is for content, not for
  // the file.
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !record.modesBefore().empty(); }));
  pane.sendText(QuizLine);
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(reachFirstQuestion(pane)) << pane.capture().dump();

  pane.sendKeys({"C-z"});
  ASSERT_TRUE(pane.waitForText("Stopped")) << pane.capture().dump();
  // Both commands go on one line, so the modes are noted while the quiz is stopped, before fg
  // hands it the terminal again.
  pane.sendText("stty -g > .after; fg");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !record.modesAfter().empty(); }));
  EXPECT_TRUE(record.modesAsBefore()) << "while stopped: " << record.modesBefore() << " / " << record.modesAfter();
  // Emptied so that the last wait below cannot be met by the modes noted while stopped.
  dir.write(".after", "");

  // Continued, the quiz takes the answer in its own modes: echoed once, by itself.
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("examiner")) << pane.capture().dump();
  pane.sendText(parts.questions[0].answer);
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("Right 1")) << pane.capture().dump();
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("examiner"));
  pane.sendKeys({"C-c"});
  // Typed any earlier, the stty line could go to the quiz instead of the shell.
  ASSERT_TRUE(e2e_signals::waitUntilNoDescendant(pane.pid(), "examiner")) << pane.capture().dump();
  pane.sendText("stty -g > .after");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !record.modesAfter().empty(); }));
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
  EXPECT_EQ(screenState(pane), NormalScreenShowingCursor);
}

}  // namespace

// examiner and examgo in a real terminal: tmux at 80 x 25, keys sent, the pane read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/examiner/quiz_files.h"

namespace {

using e2e::PaneScreen;
using e2e::TmuxPane;
using examiner_test::QuizParts;

const std::string Prompt = "Please enter the number of the correct answer (1-4) ==}";

std::string repeat(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// A single-line frame as the terminal shows it.
std::vector<std::string> frameRows(int indent, const std::string& middle, int width) {
  const std::string margin(indent, ' ');
  return {margin + "┌" + repeat("─", width) + "┐", margin + "│" + middle + "│",
          margin + "└" + repeat("─", width) + "┘"};
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_year + 1900);
}

bool everyCellPlain(const PaneScreen& screen) {
  for (const auto& row : screen.cells) {
    for (const e2e::Cell& cell : row) {
      if (!(cell.style == e2e::Style{})) return false;
    }
  }
  return true;
}

// Each program runs under a small shell line that notes the terminal's modes before and after it
// and its exit status, then keeps the pane open: the screen stays as the program left it, and the
// test does not depend on tmux noticing the end of the pane's process.
class QuizInTerminal : public testing::Test {
 protected:
  std::unique_ptr<TmuxPane> start(const std::string& programLine) {
    const std::string line = "stty -g > .before; " + programLine +
                             "; echo $? > .status.tmp; stty -g > .after; mv .status.tmp .status; "
                             "exec sleep 100000";
    return std::make_unique<TmuxPane>(
        e2e::PaneOptions{.command = {"sh", "-c", line}, .directory = dir.path()});
  }
  std::unique_ptr<TmuxPane> startExaminer() {
    return start("'" EXAMINER_PROGRAM "' quest.dat qresult");
  }
  // The program's exit status once it has ended, or -1 when it does not end in time.
  int waitForEnd() const {
    if (!TmuxPane::waitUntil([&] { return !dir.read(".status").empty(); })) return -1;
    return std::stoi(dir.read(".status"));
  }
  bool terminalRestored() const { return dir.read(".after") == dir.read(".before"); }
  static bool rowIs(const TmuxPane& pane, int row, const std::string& text) {
    return pane.waitFor([&](const PaneScreen& s) { return s.trimmedRow(row) == text; });
  }
  static std::string cursor(const TmuxPane& pane) { return pane.format("#{cursor_x},#{cursor_y}"); }

  e2e::ScratchDirectory dir;
};

TEST_F(QuizInTerminal, WholeQuizShowsEveryScreenAndWritesTheResults) {
  const QuizParts parts;
  dir.write("quest.dat", parts.file());
  const std::string date = today();
  auto pane = startExaminer();

  // The introduction page, on the normal screen.
  ASSERT_TRUE(rowIs(*pane, 22, "Intro 21")) << pane->capture().dump();
  PaneScreen screen = pane->capture();
  EXPECT_EQ(screen.trimmedRow(0), "");
  EXPECT_EQ(screen.trimmedRow(1), "");
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(screen.trimmedRow(i + 1), "Intro " + std::to_string(i));
  EXPECT_EQ(pane->format("#{alternate_on}"), "0");

  // Question by question: right, wrong, right with a typing mistake mended, then a pattern.
  const std::string pattern = "rwrrwrrwrr";
  for (int k = 0; k < 10; ++k) {
    pane->sendKeys({"Space"});
    ASSERT_TRUE(rowIs(*pane, 12, Prompt)) << "question " << k + 1 << "\n" << pane->capture().dump();
    screen = pane->capture();
    EXPECT_EQ(screen.trimmedRow(0), "");
    EXPECT_EQ(screen.trimmedRow(1), "Header A");
    EXPECT_EQ(screen.trimmedRow(2), "Header B");
    EXPECT_EQ(screen.trimmedRow(3), "Header C");
    EXPECT_EQ(screen.trimmedRow(4), "Question " + std::to_string(k + 1));
    EXPECT_EQ(screen.trimmedRow(9), "  4. four");
    // The prompt goes out with its line; the cursor is put in the answer field only as the quiz
    // starts to wait for the answer, in a write of its own.
    EXPECT_TRUE(TmuxPane::waitUntil([&] { return cursor(*pane) == "56,12"; }))
        << "question " << k + 1 << ": the cursor at " << cursor(*pane);

    const std::string answer = pattern[k] == 'r' ? parts.questions[k].answer : "9";
    if (k == 2) {
      pane->sendText("7");
      pane->sendKeys({"BSpace"});
    }
    pane->sendText(answer);
    pane->sendKeys({"Enter"});
    const std::string tried = "   YOU'VE TRIED " + std::to_string(k + 1) + " QUESTION(S) SO FAR";
    ASSERT_TRUE(rowIs(*pane, 16, tried)) << pane->capture().dump();
    const std::vector<std::string> box = frameRows(24, " HIT ANY KEY TO CONTINUE  ", 26);
    ASSERT_TRUE(rowIs(*pane, 21, box[2])) << pane->capture().dump();
    screen = pane->capture();
    EXPECT_EQ(screen.trimmedRow(12), Prompt + " " + answer);
    EXPECT_EQ(screen.row(12).substr(56, answer.size()), answer);
    const std::string reply = pattern[k] == 'r' ? "Right " : "Wrong ";
    EXPECT_EQ(screen.trimmedRow(14), reply + std::to_string(k + 1));
    EXPECT_EQ(screen.trimmedRow(19), box[0]);
    EXPECT_EQ(screen.trimmedRow(20), box[1]);
  }
  pane->sendKeys({"Space"});

  // The closing page stays on the screen after the program has ended.
  ASSERT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(terminalRestored());
  screen = pane->capture();
  EXPECT_EQ(screen.trimmedRow(2), "Header A");
  EXPECT_EQ(screen.trimmedRow(4), "Header C");
  EXPECT_EQ(screen.trimmedRow(7), " You have now completed this quiz.");
  EXPECT_EQ(screen.trimmedRow(8), " Your score was 7 out of 10.");
  const std::vector<std::string> box = frameRows(15, " RETURNING TO HYPERTEXT ", 24);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(screen.trimmedRow(10 + i), box[i]) << screen.dump();
  EXPECT_TRUE(everyCellPlain(screen));

  const std::string results = dir.read("qresult");
  const std::string expectedEnd = "DOC2.TXT \r\nDOC5.TXT \r\nDOC8.TXT \r\n" + examiner_test::resultsEnding(7);
  const std::string heading = examiner_test::resultsHeading("Test quiz", date);
  EXPECT_TRUE(results == heading + expectedEnd ||
              results == examiner_test::resultsHeading("Test quiz", today()) + expectedEnd)
      << results;
}

TEST_F(QuizInTerminal, KeysTypedAheadAreAnsweredInTurnAndOtherKeysAreNoText) {
  const QuizParts parts;
  dir.write("quest.dat", parts.file());
  auto pane = startExaminer();
  ASSERT_TRUE(rowIs(*pane, 22, "Intro 21")) << pane->capture().dump();
  const std::vector<std::string> box = frameRows(24, " HIT ANY KEY TO CONTINUE  ", 26);

  // A key to go on and the first answer, typed at once: the key wait takes only the x.
  pane->sendKeys({"x", parts.questions[0].answer, "Enter"});
  ASSERT_TRUE(rowIs(*pane, 21, box[2])) << pane->capture().dump();
  EXPECT_EQ(pane->capture().trimmedRow(12), Prompt + " " + parts.questions[0].answer);
  EXPECT_EQ(pane->capture().trimmedRow(14), "Right 1");

  // Keys with escape sequences at the answer prompt are ignored whole.
  pane->sendKeys({"Space"});
  ASSERT_TRUE(rowIs(*pane, 12, Prompt)) << pane->capture().dump();
  pane->sendKeys({"Left", "Home", "End", "DC", "F1", parts.questions[1].answer, "Right", "Enter"});
  ASSERT_TRUE(rowIs(*pane, 21, box[2])) << pane->capture().dump();
  EXPECT_EQ(pane->capture().trimmedRow(12), Prompt + " " + parts.questions[1].answer);
  EXPECT_EQ(pane->capture().trimmedRow(14), "Right 2");

  // Two questions' keys pasted at once.
  pane->sendKeys({"Space", parts.questions[2].answer, "Enter", "Space", parts.questions[3].answer, "Enter"});
  // The page goes out a line at a time: its box, the last of it, tells that the score is there.
  ASSERT_TRUE(pane->waitFor([&](const PaneScreen& s) {
    return s.trimmedRow(16) == "   YOU'VE TRIED 4 QUESTION(S) SO FAR" && s.trimmedRow(21) == box[2];
  })) << pane->capture().dump();
  EXPECT_EQ(pane->capture().trimmedRow(17), "   YOU'VE GOTTEN 4 CORRECT");
  pane->sendKeys({"C-c"});
  EXPECT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(terminalRestored());
  EXPECT_EQ(dir.read("qresult"), examiner_test::resultsHeading("Test quiz", today()));
}

TEST_F(QuizInTerminal, TellsEachTimeItStartsToWaitForAKey) {
  dir.write("quest.dat", QuizParts().file());
  auto pane = startExaminer();
  ASSERT_TRUE(pane->waitUntilWaitingForKeys("examiner")) << "at the introduction";
  EXPECT_TRUE(rowIs(*pane, 22, "Intro 21")) << pane->capture().dump();
  pane->sendKeys({"Space"});
  ASSERT_TRUE(pane->waitUntilWaitingForKeys("examiner")) << "at the answer";
  EXPECT_TRUE(rowIs(*pane, 12, Prompt)) << pane->capture().dump();
  pane->sendText("3");
  ASSERT_TRUE(pane->waitUntilWaitingForKeys("examiner")) << "in the middle of the answer";
  EXPECT_TRUE(rowIs(*pane, 12, Prompt + " 3")) << pane->capture().dump();
  pane->sendKeys({"C-c"});
  EXPECT_EQ(waitForEnd(), 0);
}

TEST_F(QuizInTerminal, ANamedPipeIsNoQuestionFileAndDoesNotHang) {
  // Opening a pipe without a writer would wait for one; the quiz refuses the pipe at once and
  // goes on with empty pages, as for a missing file.
  ASSERT_EQ(::mkfifo(dir.file("quest.dat").c_str(), 0600), 0);
  auto pane = startExaminer();
  // Before the quiz has drawn anything the screen has no box either: the introduction's key wait
  // is what tells that the question file was given up.
  ASSERT_TRUE(pane->waitUntilWaitingForKeys("examiner")) << pane->capture().dump();
  ASSERT_TRUE(pane->waitFor([](const PaneScreen& s) { return !s.contains("SETTING UP"); }))
      << pane->capture().dump();
  pane->sendKeys({"Space"});
  ASSERT_TRUE(rowIs(*pane, 12, Prompt)) << pane->capture().dump();
  pane->sendKeys({"C-c"});
  EXPECT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(terminalRestored());
}

TEST_F(QuizInTerminal, OnlyTheQuizsOwnSequencesReachTheTerminal) {
  QuizParts parts;
  parts.introduction = {"gone",
                        "\\#[2J",
                        "\x1b[5;10HX",
                        "\\\\65\\\\66",
                        "\x1b[1mplain",
                        "\\#x and \\q",
                        "\x1b[31;44mred",
                        "\x1b]2;title\x07",
                        "tab\there",
                        "\x1b[?1049h\x1b[?25lend"};
  dir.write("quest.dat", parts.file());
  auto pane = startExaminer();
  ASSERT_TRUE(pane->waitForText("end")) << pane->capture().dump();
  const PaneScreen screen = pane->capture();
  EXPECT_FALSE(screen.contains("gone"));
  EXPECT_EQ(screen.trimmedRow(0), "");
  EXPECT_EQ(screen.at(4, 9).text, "X");
  EXPECT_EQ(screen.trimmedRow(5), "AB");
  EXPECT_EQ(screen.trimmedRow(6), "mplain");
  EXPECT_EQ(screen.trimmedRow(7), "\\#x and \\q");
  EXPECT_EQ(screen.trimmedRow(8), "mred");
  EXPECT_EQ(screen.trimmedRow(9), "←]2;title");
  EXPECT_EQ(screen.trimmedRow(10), "tab○here");
  EXPECT_EQ(screen.trimmedRow(11), "?1049h?25lend");  // "?" is the final character
  EXPECT_TRUE(everyCellPlain(screen)) << screen.dump();
  EXPECT_NE(pane->format("#{pane_title}"), "title");
  EXPECT_EQ(pane->format("#{alternate_on}"), "0");
  EXPECT_EQ(pane->format("#{cursor_flag}"), "1");
  pane->sendKeys({"C-c"});
  EXPECT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(terminalRestored());
}

struct Interruption {
  const char* name;
  std::vector<std::string> keys;  // sent once the first question's prompt is up
  std::string shown;              // what the terminal shows for it
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class QuizInterrupted : public QuizInTerminal, public testing::WithParamInterface<Interruption> {};

TEST_P(QuizInterrupted, CtrlCEndsWithZeroKeepsTheResultsAndRestoresTheTerminal) {
  const QuizParts parts;
  dir.write("quest.dat", parts.file());
  auto pane = startExaminer();
  ASSERT_TRUE(rowIs(*pane, 22, "Intro 21")) << pane->capture().dump();
  pane->sendKeys({"Space"});
  ASSERT_TRUE(rowIs(*pane, 12, Prompt)) << pane->capture().dump();
  pane->sendText("9");
  pane->sendKeys({"Enter"});
  ASSERT_TRUE(pane->waitForText("HIT ANY KEY")) << pane->capture().dump();
  pane->sendKeys({"Space"});
  ASSERT_TRUE(pane->waitForText("Question 2")) << pane->capture().dump();
  pane->sendKeys(GetParam().keys);

  ASSERT_EQ(waitForEnd(), 0);
  const PaneScreen screen = pane->capture();
  EXPECT_TRUE(screen.contains(GetParam().shown)) << screen.dump();
  EXPECT_TRUE(terminalRestored());
  EXPECT_EQ(dir.read("qresult"), examiner_test::resultsHeading("Test quiz", today()) + "DOC1.TXT \r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QuizInterrupted,
    testing::Values(Interruption{"WhileTypingTheAnswer", {"1", "2", "C-c"}, "==} 12^C"},
                    Interruption{"AtTheKeyWait", {"3", "Enter", "C-c"}, "HIT ANY KEY"}),
    [](const testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

TEST_F(QuizInTerminal, WithoutArgumentsPagesAreEmptyEnterIsRightAndNothingIsWritten) {
  auto pane = start("'" EXAMINER_PROGRAM "'");
  for (int k = 0; k < 10; ++k) {
    pane->sendKeys({"Space"});
    // The empty answer leaves the prompt's row of the page before as the question's: the new page
    // is the one without the score.
    ASSERT_TRUE(pane->waitFor([](const PaneScreen& s) {
      return s.trimmedRow(12) == Prompt && !s.contains("YOU'VE");
    })) << "question " << k + 1 << "\n" << pane->capture().dump();
    EXPECT_EQ(pane->capture().trimmedRow(1), "");
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("YOU'VE GOTTEN " + std::to_string(k + 1) + " CORRECT"))
        << pane->capture().dump();
  }
  pane->sendKeys({"Space"});
  ASSERT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(pane->capture().contains(" Your score was 10 out of 10."));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".after", ".before", ".status"}));
}

TEST_F(QuizInTerminal, ExamgoStartsTheQuizWithTheDefaultFiles) {
  dir.write("quest.dat", QuizParts().file());
  const std::string examinerDir = std::filesystem::path(EXAMINER_PROGRAM).parent_path().string();
  const char* path = std::getenv("PATH");
  auto pane = start("PATH='" + examinerDir + ":" + (path ? path : "/usr/bin:/bin") + "' '" EXAMGO_PROGRAM "'");
  ASSERT_TRUE(rowIs(*pane, 22, "Intro 21")) << pane->capture().dump();
  pane->sendKeys({"C-c"});
  EXPECT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(terminalRestored());
  EXPECT_EQ(dir.read("qresult"), examiner_test::resultsHeading("Test quiz", today()));
}

}  // namespace

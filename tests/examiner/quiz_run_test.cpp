// A whole quiz run on the in-memory teletype: what the screens show and what the results file holds.
#include "examiner/quiz_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/examiner/memory_teletype.h"
#include "tests/examiner/quiz_files.h"
#include "tests/support/scratch_directory.h"

namespace {

using examiner::QuizOutcome;
using examiner_test::MemoryTeletype;
using examiner_test::QuizParts;
using examiner_test::readFile;
using examiner_test::resultsEnding;
using examiner_test::resultsHeading;
using examiner_test::trimmedRow;

// The day comes first, then the month, as the expected "25/12/1999" further down confirms.
const examiner::QuizDate FifthOfMarch{5, 3, 2024};
// These are 55 characters from column 1; a space follows at column 56, which is why answers are
// read at column 57.
const std::string Prompt = "Please enter the number of the correct answer (1-4) ==}";

// GoogleTest builds a new fixture for each test, so the directory, the screen and its queue of
// keys are not shared between tests. Most tests run a quiz, then compare the results file byte for
// byte or look at the snapshots the screen took at its waits. Wait 0 is the introduction; question
// n waits for its answer at 2n - 1 and for the key after its reply at 2n.
class QuizRun : public testing::Test {
 protected:
  std::string questions() const { return dir.file("quest.dat"); }
  std::string results() const { return dir.file("qresult"); }

  // Runs the quiz of parts with the typed answers (one per question) and a key for every wait.
  QuizOutcome run(const QuizParts& parts, const std::vector<std::string>& answers,
                  const examiner::QuizDate& date = FifthOfMarch) {
    examiner_test::writeFile(questions(), parts.file());
    // The question file is named first and the results file second, separated by a space.
    return runWith(examiner::splitArguments(questions() + " " + results()), answers, date);
  }
  // All keys are queued before the quiz starts, because the run is one call and nothing could type
  // during it. With fewer than ten answers the input ends partway and the outcome is InputEnded.
  QuizOutcome runWith(const examiner::Arguments& arguments, const std::vector<std::string>& answers,
                      const examiner::QuizDate& date = FifthOfMarch) {
    screen.type(examiner_test::keysOfRun(answers));
    examiner::QuestionReader reader;
    return examiner::runQuiz(arguments, screen, reader, date);
  }
  // The answers of parts, right or wrong by a pattern of 'r' and 'w'.
  static std::vector<std::string> answersFor(const QuizParts& parts, std::string_view pattern) {
    std::vector<std::string> answers;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
      // The default answers are the digits 1 to 4, so "wrong" cannot match one. A pattern may have
      // at most ten letters, as each indexes a question, and a shorter one makes a shorter run.
      answers.push_back(pattern[k] == 'r' ? parts.questions[k].answer : "wrong");
    }
    return answers;
  }

  testing_support::ScratchDirectory dir;
  MemoryTeletype screen;
};

// Comparing the whole file also proves that nothing stands between the heading and the ending.
TEST_F(QuizRun, TenRightAnswersGiveNoRereadLinesAndTheCongratulations) {
  const QuizParts parts;
  EXPECT_EQ(run(parts, answersFor(parts, "rrrrrrrrrr")), QuizOutcome::Completed);
  EXPECT_EQ(readFile(results()), resultsHeading("Test quiz", "5/3/2024") + resultsEnding(10));
}

// Names repeat on purpose: MOVING.TXT belongs to questions 1, 3 and 9 and must be listed three
// times, neither merged nor sorted.
TEST_F(QuizRun, TenWrongAnswersListEveryRereadNameInQuestionOrder) {
  QuizParts parts;
  const std::array<std::string, 10> names = {"MOVING.TXT", "LINKS.TXT", "MOVING.TXT", "HELP.TXT",
                                             "START.TXT",  "LINKS.TXT", "HISTORY.TXT", "HELP.TXT",
                                             "MOVING.TXT", "START.TXT"};
  std::string reread;
  for (std::size_t k = 0; k < names.size(); ++k) {
    parts.questions[k].rereadName = names[k];
    reread += names[k] + " \r\n";
  }
  run(parts, answersFor(parts, "wwwwwwwwww"));
  EXPECT_EQ(readFile(results()), resultsHeading("Test quiz", "5/3/2024") + reread + resultsEnding(0));
}

TEST_F(QuizRun, MixedAnswersAreComparedCharacterForCharacter) {
  QuizParts parts;
  parts.questions[0].answer = "3";
  parts.questions[1].answer = "3";
  parts.questions[2].answer = "3";
  parts.questions[3].answer = "B";
  parts.questions[4].answer = "B";
  // Questions 1, 5, 6 and 9 match and give the score of 4. A space before or after, a small b for
  // B, an empty line and extra characters all count as wrong, so the other six names are listed.
  const std::vector<std::string> typed = {"3", " 3", "3 ", "b", "B", parts.questions[5].answer,
                                          "", "4x", parts.questions[8].answer, "?"};
  run(parts, typed, {25, 12, 1999});
  EXPECT_EQ(readFile(results()),
            resultsHeading("Test quiz", "25/12/1999") +
                "DOC2.TXT \r\nDOC3.TXT \r\nDOC4.TXT \r\nDOC7.TXT \r\nDOC8.TXT \r\nDOC10.TXT \r\n" +
                resultsEnding(4));
}

// Both answers are right and add no lines, and the ending is written after the tenth question, so
// the file holds just its heading when the keys run out at question 3.
TEST_F(QuizRun, KeysTypedAheadAreAnsweredInTurnAndAnArrowIsNoPartOfTheAnswer) {
  const QuizParts parts;
  examiner_test::writeFile(questions(), parts.file());
  // x goes on from the introduction page and 2 answers question 1; Left at question 2 is ignored.
  screen.type("x2\r \x1b[D" + parts.questions[1].answer + "\r ");
  examiner::QuestionReader reader;
  EXPECT_EQ(examiner::runQuiz(examiner::splitArguments(questions() + " " + results()), screen,
                              reader, FifthOfMarch),
            QuizOutcome::InputEnded);
  // The 2 typed above is a literal; this check fails if the default answers change and it is no
  // longer right.
  EXPECT_EQ(parts.questions[0].answer, "2");
  // Wait 2 is the one after the reply to question 1, and wait 4 the one after the reply to
  // question 2.
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(2), 13), Prompt + " 2");
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(2), 15), "Right 1");
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(4), 13), Prompt + " " + parts.questions[1].answer);
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(4), 15), "Right 2");
  EXPECT_EQ(readFile(results()), resultsHeading("Test quiz", "5/3/2024"));
}

TEST_F(QuizRun, ResultsLeftByAnEarlierRunAreReplaced) {
  const QuizParts parts;
  // The old file is much longer than the new results, so any part of it left behind would show at
  // the end.
  examiner_test::writeFile(results(), std::string(5000, 'o') + "\r\n");
  run(parts, answersFor(parts, "rrrrrrrrrr"));
  EXPECT_EQ(readFile(results()), resultsHeading("Test quiz", "5/3/2024") + resultsEnding(10));
}

// The argument says qresult while the directory holds QRESULT. The run must write into the
// existing file and not make a second one beside it.
TEST_F(QuizRun, ResultsFileIsFoundWithoutRegardToCase) {
  const QuizParts parts;
  examiner_test::writeFile(dir.file("QRESULT"), "old results\r\n");
  run(parts, answersFor(parts, "rrrrrrrrrr"));
  EXPECT_EQ(readFile(dir.file("QRESULT")), resultsHeading("Test quiz", "5/3/2024") + resultsEnding(10));
  EXPECT_FALSE(examiner_test::fileExists(results()));
}

// The title brings both escapes, ESC from a backslash and hash and A from the code 65. Question 1
// is answered wrong so that its reread name is written as well.
TEST_F(QuizRun, ResultsTextsCarryTheFileEscapes) {
  QuizParts parts;
  parts.title = "Quiz \\#[1m\\\\65";
  parts.questions[0].rereadName = "\\#X";
  run(parts, answersFor(parts, "wrrrrrrrrr"));
  EXPECT_EQ(readFile(results()),
            resultsHeading("Quiz \x1b[1mA", "5/3/2024") + "\x1bX \r\n" + resultsEnding(9));
}

TEST_F(QuizRun, SetUpBoxShowsBeforeTheQuestionFileIsRead) {
  // With no answers the run ends early, which is enough, as the box appears before any question.
  run(QuizParts(), {});
  // The screen just before the clear that follows writing the results heading.
  ASSERT_GE(screen.shownAtClears().size(), 2u);
  const examiner_test::Grid& setUp = screen.shownAtClears()[1];
  const std::string margin(22, ' ');
  EXPECT_EQ(trimmedRow(setUp, 1), "");
  // The edge is 30 wide to match the text between the bars, its two outer spaces included.
  EXPECT_EQ(trimmedRow(setUp, 2), margin + "\xDA" + std::string(30, '\xC4') + "\xBF");
  EXPECT_EQ(trimmedRow(setUp, 3), margin + "\xB3 SETTING UP QUIZ, PLEASE WAIT \xB3");
  EXPECT_EQ(trimmedRow(setUp, 4), margin + "\xC0" + std::string(30, '\xC4') + "\xD9");
  EXPECT_EQ(trimmedRow(setUp, 5), "");
}

TEST_F(QuizRun, IntroductionPageShowsLinesThreeToTwentyThree) {
  run(QuizParts(), {});
  const examiner_test::Grid& intro = screen.shownAtWaits().at(0);
  EXPECT_EQ(trimmedRow(intro, 1), "");
  EXPECT_EQ(trimmedRow(intro, 2), "");
  // Line i stands on row i + 2, from "Intro 1" on row 3 to "Intro 21" on row 23. These are also
  // their line numbers in the file, after the comment and the title.
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(trimmedRow(intro, i + 2), "Intro " + std::to_string(i));
}

TEST_F(QuizRun, QuestionPageHasTheHeaderOnRowsTwoToFourAndThePromptOnRowThirteen) {
  const QuizParts parts;
  run(parts, answersFor(parts, "r"));
  // Wait 1 is taken while the answer is still awaited, so the prompt stands there without one.
  const examiner_test::Grid& page = screen.shownAtWaits().at(1);
  EXPECT_EQ(trimmedRow(page, 1), "");
  EXPECT_EQ(trimmedRow(page, 2), "Header A");
  EXPECT_EQ(trimmedRow(page, 3), "Header B");
  EXPECT_EQ(trimmedRow(page, 4), "Header C");
  EXPECT_EQ(trimmedRow(page, 5), "Question 1");
  EXPECT_EQ(trimmedRow(page, 10), "  4. four");
  EXPECT_EQ(trimmedRow(page, 12), "");
  EXPECT_EQ(trimmedRow(page, 13), Prompt);
  EXPECT_EQ(screen.answerPositions().at(0), std::make_pair(13, 57));
}

// The first answer is right and the second wrong, so the count of tried questions goes from 1 to 2
// while the count of correct ones stays at 1.
TEST_F(QuizRun, ReplyScoreAndContinueBoxFollowTheAnswer) {
  const QuizParts parts;
  run(parts, {parts.questions[0].answer, "wrong"});
  const std::string margin(24, ' ');
  const std::string edge(26, '\xC4');
  // Ten rows in order from 13 to 22: the prompt with its answer, the reply, the two counts and the
  // box, with empty rows between.
  const std::vector<std::string> expected = {
      Prompt + " " + parts.questions[0].answer,
      "",
      "Right 1",
      "",
      "   YOU'VE TRIED 1 QUESTION(S) SO FAR",
      "   YOU'VE GOTTEN 1 CORRECT",
      "",
      margin + "\xDA" + edge + "\xBF",
      margin + "\xB3 HIT ANY KEY TO CONTINUE  \xB3",
      margin + "\xC0" + edge + "\xD9"};
  const examiner_test::Grid& afterFirst = screen.shownAtWaits().at(2);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(trimmedRow(afterFirst, 13 + static_cast<int>(i)), expected[i]) << "row " << 13 + i;
  }
  const examiner_test::Grid& afterSecond = screen.shownAtWaits().at(4);
  EXPECT_EQ(trimmedRow(afterSecond, 15), "Wrong 2");
  EXPECT_EQ(trimmedRow(afterSecond, 17), "   YOU'VE TRIED 2 QUESTION(S) SO FAR");
  EXPECT_EQ(trimmedRow(afterSecond, 18), "   YOU'VE GOTTEN 1 CORRECT");
}

// The pattern has eight r and two w, hence the 8 in the score. This page is read from the live
// screen, because no wait follows it that would take a snapshot.
TEST_F(QuizRun, ClosingPageShowsTheScoreAndTheReturnBox) {
  const QuizParts parts;
  EXPECT_EQ(run(parts, answersFor(parts, "rrwrrrrrrw")), QuizOutcome::Completed);
  const std::string margin(15, ' ');
  const std::string edge(24, '\xC4');
  EXPECT_EQ(screen.text(1), "");
  EXPECT_EQ(screen.text(2), "");
  EXPECT_EQ(screen.text(3), "Header A");
  EXPECT_EQ(screen.text(5), "Header C");
  EXPECT_EQ(screen.text(6), "");
  EXPECT_EQ(screen.text(7), "");
  EXPECT_EQ(screen.text(8), " You have now completed this quiz.");
  EXPECT_EQ(screen.text(9), " Your score was 8 out of 10.");
  EXPECT_EQ(screen.text(10), "");
  EXPECT_EQ(screen.text(11), margin + "\xDA" + edge + "\xBF");
  EXPECT_EQ(screen.text(12), margin + "\xB3 RETURNING TO HYPERTEXT \xB3");
  EXPECT_EQ(screen.text(13), margin + "\xC0" + edge + "\xD9");
  EXPECT_EQ(screen.cursorRow(), 14);
  // No key is awaited after the closing page: one wait for the introduction, one per question.
  EXPECT_EQ(screen.shownAtWaits().size(), 1u + 2u * 10u);
}

// Questions 1 and 3 are wrong and 2 is right, so two names follow the heading. The ending with the
// score is missing because the run never reached it.
TEST_F(QuizRun, InputEndingMidwayKeepsWhatWasWritten) {
  const QuizParts parts;
  EXPECT_EQ(run(parts, answersFor(parts, "wrw")), QuizOutcome::InputEnded);
  EXPECT_EQ(readFile(results()), resultsHeading("Test quiz", "5/3/2024") + "DOC1.TXT \r\nDOC3.TXT \r\n");
}

TEST_F(QuizRun, WithoutArgumentsPagesAreEmptyEnterIsRightAndNoResultsAreWritten) {
  // A results file would land in the quiz's own directory, so the quiz runs in a child that
  // stands in the scratch directory; the test binary never moves. The child's exit status says
  // which of its checks failed.
  std::fflush(nullptr);
  // The child works on its own copy of the fixture, so the parent's screen stays blank and the
  // checks must run in the child. It leaves through _exit, which runs no destructors and none of
  // the test program's exit handlers.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Status 1 means that the scratch directory could not be entered; the message below explains
    // the others.
    if (::chdir(dir.path().c_str()) != 0) ::_exit(1);
    // Without a question file the right answers are empty too, so ten bare Enters score 10.
    const std::vector<std::string> enter(10, "");
    if (runWith(examiner::Arguments{}, enter) != QuizOutcome::Completed) ::_exit(2);
    if (trimmedRow(screen.shownAtWaits().at(0), 3) != "") ::_exit(3);
    if (trimmedRow(screen.shownAtWaits().at(1), 13) != Prompt) ::_exit(4);
    if (screen.text(9) != " Your score was 10 out of 10.") ::_exit(5);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child exited by itself and was not ended by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not completed, 3: page not empty, 4: no prompt, 5: no score";
  // Shows that no results file was written under any name.
  EXPECT_TRUE(examiner_test::directoryNames(dir.path()).empty());
}

// The results file was named and is still written, with an empty title. Enter matches the empty
// right answers, so the score is 10 and no reread lines appear.
TEST_F(QuizRun, MissingQuestionFileGivesEmptyPagesAndNoMessage) {
  const std::vector<std::string> enter(10, "");
  runWith(examiner::splitArguments("nowhere/quest.dat " + results()), enter);
  EXPECT_EQ(readFile(results()), resultsHeading("", "5/3/2024") + resultsEnding(10));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(0), r), "") << r;
}

TEST_F(QuizRun, ShortQuestionFileReadsAsEmptyLinesAfterItsEnd) {
  examiner_test::writeFile(questions(), QuizParts().file().substr(0, 200));
  const std::vector<std::string> enter(10, "");
  runWith(examiner::splitArguments(questions() + " " + results()), enter);
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(0), 3), "Intro 1");
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(1), 2), "");
  EXPECT_EQ(readFile(results()), resultsHeading("Test quiz", "5/3/2024") + resultsEnding(10));
}

TEST_F(QuizRun, ResultsFileThatCannotBeWrittenIsSkipped) {
  const QuizParts parts;
  examiner_test::writeFile(questions(), parts.file());
  // A directory cannot be opened for writing, nor can a file in a directory that is not there.
  for (const std::string& name : {dir.path(), dir.file("none/qresult")}) {
    // Each pass needs its own teletype, since the first run would leave its text and its waits
    // behind.
    MemoryTeletype fresh;
    fresh.type(examiner_test::keysOfRun(answersFor(parts, "rrrrrrrrrr")));
    examiner::QuestionReader reader;
    EXPECT_EQ(examiner::runQuiz(examiner::splitArguments(questions() + " " + name), fresh, reader,
                                FifthOfMarch),
              QuizOutcome::Completed);
    EXPECT_EQ(fresh.text(9), " Your score was 10 out of 10.");
  }
  // The question file alone remains, so neither pass made a results file or the directory "none".
  EXPECT_EQ(examiner_test::directoryNames(dir.path()), std::vector<std::string>{"quest.dat"});
}

// A line of 127 characters is followed by an extra empty one when read. The 21 introduction lines
// then fill 22 places, "Intro 21" takes the first header place and "Header A" the second.
TEST_F(QuizRun, LineOfExactly127CharactersShiftsEveryLaterRole) {
  QuizParts parts;
  parts.introduction[0] = std::string(127, 'x');
  run(parts, answersFor(parts, "r"));
  // The extra empty line pushes the last introduction line into the header.
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(1), 2), "Intro 21");
  EXPECT_EQ(trimmedRow(screen.shownAtWaits().at(1), 3), "Header A");
}

// The 100 characters take rows 5 and 6, which pushes the prompt from row 13 to 14. The cursor is
// still put at row 13, column 57, because that position is fixed and does not follow the text.
TEST_F(QuizRun, DisplayLineLongerThanEightyWrapsButTheAnswerIsStillReadAtRowThirteen) {
  QuizParts parts;
  parts.questions[0].display[0] = std::string(100, 'q');
  run(parts, answersFor(parts, "r"));
  const examiner_test::Grid& page = screen.shownAtWaits().at(1);
  EXPECT_EQ(trimmedRow(page, 5), std::string(80, 'q'));
  EXPECT_EQ(trimmedRow(page, 6), std::string(20, 'q'));
  EXPECT_EQ(trimmedRow(page, 14), Prompt);
  EXPECT_EQ(screen.answerPositions().at(0), std::make_pair(13, 57));
}

// The first line clears the screen and its line end leads to row 2. The second jumps to row 1,
// column 30, so 29 blanks stand before "moved", and its line end leads to row 2 again. From there
// line n stands on row n - 1, which puts "Intro 21" on row 20.
TEST_F(QuizRun, ScreenTextsCarryTheScreenEscapes) {
  QuizParts parts;
  parts.introduction[0] = "\\#[2J";
  parts.introduction[1] = "\x1b[1;30Hmoved";
  run(parts, {});
  const examiner_test::Grid& intro = screen.shownAtWaits().at(0);
  // The clear put the cursor home; the move wrote on row 1, and its line end led to row 2.
  EXPECT_EQ(trimmedRow(intro, 1), std::string(29, ' ') + "moved");
  EXPECT_EQ(trimmedRow(intro, 2), "Intro 3");
  EXPECT_EQ(trimmedRow(intro, 20), "Intro 21");
}

}  // namespace

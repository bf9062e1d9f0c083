// The quiz engine and its launcher on a question file of attacks, with hostile answers typed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/injection/hostile_text.h"
#include "tests/injection/pty_program.h"
#include "tests/support/scratch_directory.h"

namespace injection {
namespace {

using testing_support::ScratchDirectory;

// Attacks as a quiz author can write them: raw, and through the escapes of quiz text (two
// backslashes and a code, a backslash and a number sign before "[").
std::string hostileQuizLine() {
  return "\033]2;owned\007 \\\\27]52;c;eA==\\\\7 \\\\155" "6n \\#[21t \xc2\x9d" "0;x\xc2\x9c \\\\144$qm\\\\156 end";
}

// 136 lines, every one hostile but the correct answers.
std::string hostileQuestions() {
  std::string text;
  for (int line = 1; line <= 136; ++line) {
    const bool answer = line >= 27 && (line - 27) % 11 == 7;
    text += (answer ? std::string("1") : hostileQuizLine()) + "\r\n";
  }
  return text;
}

void expectClean(TerminalEmulator& emulator) {
  EXPECT_THAT(emulator.findings(), testing::IsEmpty()) << emulator.dump();
  EXPECT_TRUE(showsOnlyGlyphs(emulator));
}

// Answers every question, one wrong with hostile typing and the rest right, checking each page.
void takeQuiz(PtyProgram& quiz, TerminalEmulator& emulator) {
  ASSERT_TRUE(quiz.waitForKeyWait()) << emulator.dump();
  expectClean(emulator);
  quiz.send(" ");
  for (int question = 1; question <= 10; ++question) {
    ASSERT_TRUE(quiz.waitForKeyWait()) << emulator.dump();
    quiz.send(question == 1 ? hostileTyping() + "\r" : std::string("1\r"));
    ASSERT_TRUE(quiz.waitForKeyWait()) << emulator.dump();
    expectClean(emulator);
    quiz.send(" ");
  }
}

TEST(QuizInjection, ExaminerShowsOnlyGlyphs) {
  ScratchDirectory dir;
  dir.write("quest.dat", hostileQuestions());
  TerminalEmulator emulator(25, 80);
  PtyProgram quiz({.command = {EXAMINER_PROGRAM, "quest.dat", "qresult"}, .directory = dir.path()}, emulator);
  takeQuiz(quiz, emulator);
  quiz.waitForExit();
  expectClean(emulator);
  EXPECT_TRUE(dir.exists("qresult"));
}

TEST(QuizInjection, ViewerShowsTheResults) {
  ScratchDirectory dir;
  dir.write("quest.dat", hostileQuestions());
  {
    TerminalEmulator quizScreen(25, 80);
    PtyProgram quiz({.command = {EXAMINER_PROGRAM, "quest.dat", "qresult"}, .directory = dir.path()}, quizScreen);
    takeQuiz(quiz, quizScreen);
    quiz.waitForExit();
  }
  ASSERT_TRUE(dir.exists("qresult"));
  TerminalEmulator emulator(25, 80);
  PtyProgram viewer({.command = {VIEWER_PROGRAM, "qresult"}, .directory = dir.path()}, emulator);
  ASSERT_TRUE(viewer.waitForKeyWait()) << emulator.dump();
  EXPECT_THAT(emulator.dump(), testing::HasSubstr("HYPERTEXT QUIZ RESULTS"));
  expectClean(emulator);
}

TEST(QuizInjection, LauncherRunsTheQuizOnAHostileFile) {
  ScratchDirectory dir;
  dir.write("quest.dat", hostileQuestions());
  const std::string examinerDirectory =
      std::string(EXAMINER_PROGRAM).substr(0, std::string(EXAMINER_PROGRAM).rfind('/'));
  TerminalEmulator emulator(25, 80);
  PtyProgram launcher({.command = {EXAMGO_PROGRAM},
                       .directory = dir.path(),
                       .environment = {"PATH=" + examinerDirectory + ":/usr/bin:/bin"}},
                      emulator);
  takeQuiz(launcher, emulator);
  launcher.waitForExit();
  expectClean(emulator);
}

}  // namespace
}  // namespace injection

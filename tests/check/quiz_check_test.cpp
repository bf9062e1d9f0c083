// The quiz file beside a DOS "examgo" link, read line by line as the quiz reads it.
#include <gtest/gtest.h>

#include "tests/check/set_fixture.h"

namespace {

class QuizCheckTest : public ::testing::Test, protected check_testing::CheckedSet {
 protected:
  // Every test starts from this one link, which makes the checker look for the quiz file; the test
  // then writes that file or leaves it out.
  QuizCheckTest() { set.write("START.TXT", "<DOS examgo>\r\n"); }
};

// The 136 lines of a quiz whose every answer is 2.
std::vector<std::string> quizLines() {
  // Each question takes 11 lines from index 26, with its answer 7 lines in: index 33 for the
  // first, 132 for the tenth. 26 + 10 x 11 makes the 136.
  std::vector<std::string> lines(136, "text");
  for (int question = 0; question < 10; ++question) lines[static_cast<std::size_t>(26 + 11 * question + 7)] = "2";
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The command is listed for review whatever state the quiz is in, so every expected report begins
// with this note.
const std::string Review = "START.TXT:1:1: note: DOS command to review: examgo\n";

TEST_F(QuizCheckTest, AQuizThatKeepsToItsLayout) {
  std::vector<std::string> lines = quizLines();
  // 79 characters still leave the header line on one row; the last test shows what 80 do.
  lines[23] = std::string(79, '=');  // a header line as wide as it may be
  set.write("QUEST.DAT", joined(lines));
  EXPECT_EQ(check(), Review);
}

TEST_F(QuizCheckTest, MissingQuizFile) {
  EXPECT_EQ(check(), Review + "START.TXT:1:1: error: the quiz has no quest.dat here: it would show empty pages\n");
}

TEST_F(QuizCheckTest, AnswersThatCannotBeTyped) {
  std::vector<std::string> lines = quizLines();
  lines[33] = "5";
  lines[44] = " 2";
  set.write("quest.dat", joined(lines));
  EXPECT_EQ(check(), Review + "quest.dat:34:1: error: the answer of question 1 is '5', not a number from 1 to 4\n"
                              "quest.dat:45:1: error: the answer of question 2 is ' 2', not a number from 1 to 4\n");
}

TEST_F(QuizCheckTest, AFileThatEndsEarly) {
  std::vector<std::string> lines = quizLines();
  // Cuts the file inside question 4, before its answer at index 66. The missing answers bring no
  // errors of their own: one finding at the last line present covers them.
  lines.resize(60);
  set.write("quest.dat", joined(lines));
  EXPECT_EQ(check(), Review + "quest.dat:60:1: error: the file ends after line 60, but the quiz reads 136 lines: "
                              "the rest read as empty\n");
}

TEST_F(QuizCheckTest, APromptPushedOffItsRow) {
  std::vector<std::string> lines = quizLines();
  lines[28] = std::string(80, '-');  // the third line of question 1 takes two rows
  set.write("quest.dat", joined(lines));
  EXPECT_EQ(check(), Review + "quest.dat:27:1: error: the answer prompt of question 1 stands on row 14, not row 13: "
                              "the answer is read after it only when no header or question line is wider than 79 "
                              "columns\n");
}

}  // namespace

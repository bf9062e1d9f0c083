// One run of the quiz: the set-up screen, the introduction page, ten questions with their replies
// and running score, the closing page, and the results file written piece by piece on the way.
#pragma once

#include <string_view>

#include "examiner/arguments.h"
#include "examiner/question_reader.h"
#include "platform/terminal/teletype.h"

namespace examiner {

// The answer prompt of every question page, and where the answer is typed: just after the prompt
// when the page keeps to its layout.
inline constexpr std::string_view AnswerPrompt = "Please enter the number of the correct answer (1-4) ==}";
inline constexpr int AnswerRow = 13;
inline constexpr int AnswerColumn = 57;

// The day of the run, as the results file shows it.
struct QuizDate {
  int day = 1;
  int month = 1;
  int year = 1980;
};

enum class QuizOutcome {
  Completed,
  // Input ended at a key wait or an answer (Ctrl+C, say); the results file keeps what was written.
  InputEnded,
};

// Runs the quiz of the question file arguments[0], writing the results file arguments[1].
QuizOutcome runQuiz(const Arguments& arguments, platform::Teletype& screen,
                    QuestionReader& questions, const QuizDate& date);

}  // namespace examiner

// What the quiz's command line asks for. The quiz's arguments are DOS words, and a DOS word may
// begin with a dash, so --help and --version count only when they stand alone: any other command
// line, "-x" or "--help quest.dat" among them, is split into the quiz's files (arguments.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace examiner {

enum class QuizRequest { RunQuiz, ShowHelp, ShowVersion };

// words: the arguments after the program's name.
QuizRequest quizRequest(const std::vector<std::string>& words);

inline constexpr std::string_view QuizUsage =
    "Usage: examiner [QUESTIONS [RESULTS]]\n"
    "Gives the ten-question quiz of the question file QUESTIONS and writes the results to the\n"
    "file RESULTS (replacing it). examgo starts it as: examiner quest.dat qresult\n";

// "examiner VERSION" and a line end, with the project's version.
std::string quizVersionText();

}  // namespace examiner

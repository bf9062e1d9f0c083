// What the quiz's command line asks for: --help or --version standing alone
// (platform/system/lone_option.h); any other command line is split into the quiz's files
// (arguments.h).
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
    "file RESULTS (replacing it). examgo starts it as: examiner quest.dat qresult\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "They count only alone on the command line. The exit status is always 0.\n";

// "examiner VERSION" and a line end, with the project's version.
std::string quizVersionText();

}  // namespace examiner

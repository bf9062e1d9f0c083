// examiner QUESTIONS RESULTS: gives the ten-question quiz of the question file on the terminal and
// writes the results file. Always ends with status 0; the results are only in the file.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "examiner/arguments.h"
#include "examiner/question_reader.h"
#include "examiner/quiz_run.h"
#include "platform/system/signals.h"
#include "platform/terminal/teletype.h"

namespace {

constexpr std::string_view Usage =
    "Usage: examiner [QUESTIONS [RESULTS]]\n"
    "Gives the ten-question quiz of the question file QUESTIONS and writes the results to the\n"
    "file RESULTS (replacing it). examgo starts it as: examiner quest.dat qresult\n";

examiner::QuizDate today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

bool localeIsUtf8() {
  const std::string_view codeset = ::nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version")) {
    std::fputs(std::string_view(argv[1]) == "--help" ? Usage.data() : "examiner 0.1.0\n", stdout);
    return 0;
  }
  // A terminal or pipe that has gone away must not end the quiz before its results are written.
  platform::ignoreBrokenPipes();
  try {
    const examiner::Arguments arguments = examiner::argumentsOfWords({argv + 1, argv + argc});
    platform::TerminalTeletype teletype(STDIN_FILENO, STDOUT_FILENO, localeIsUtf8());
    examiner::QuestionReader questions;
    if (examiner::runQuiz(arguments, teletype, questions, today()) ==
        examiner::QuizOutcome::InputEnded) {
      teletype.putCharacter('\r');
      teletype.putCharacter('\n');
    }
  } catch (...) {
    // Out of memory, say: the teletype has put the terminal back; the status stays 0.
  }
  return 0;
}

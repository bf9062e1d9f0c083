// examiner QUESTIONS RESULTS: gives the ten-question quiz of the question file on the terminal and
// writes the results file. Always ends with status 0; the results are only in the file.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "examiner/arguments.h"
#include "examiner/command_line.h"
#include "examiner/question_reader.h"
#include "examiner/quiz_run.h"
#include "platform/system/signals.h"
#include "platform/terminal/teletype.h"

namespace {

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

// Answers --help or --version standing alone; false when the command line is the quiz's.
bool answeredAlone(int argc, char** argv) {
  try {
    using examiner::QuizRequest;
    switch (examiner::quizRequest({argv + 1, argv + argc})) {
      case QuizRequest::ShowHelp: std::fputs(examiner::QuizUsage.data(), stdout); return true;
      case QuizRequest::ShowVersion: std::fputs(examiner::quizVersionText().c_str(), stdout); return true;
      case QuizRequest::RunQuiz: return false;
    }
  } catch (...) {
    // Out of memory: the quiz's own run will meet it and end with 0 as it must.
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the character set is the user's: it tells which characters the terminal takes. Numbers
  // and messages stay as in the C locale, and the other categories are never loaded.
  std::setlocale(LC_CTYPE, "");
  if (answeredAlone(argc, argv)) return 0;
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

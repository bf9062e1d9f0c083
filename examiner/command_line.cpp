#include "examiner/command_line.h"

#include "platform/system/option_scanner.h"

namespace examiner {
namespace {

enum Code { Help = 256, Version };

constexpr option longOptions[] = {
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {},
};

}  // namespace

QuizRequest quizRequest(const std::vector<std::string>& words) {
  if (words.size() != 1) return QuizRequest::RunQuiz;
  platform::OptionScanner scanner(words, platform::OperandOrder::OptionsFirst, "", longOptions);
  switch (scanner.next()) {
    case Help: return QuizRequest::ShowHelp;
    case Version: return QuizRequest::ShowVersion;
    default: return QuizRequest::RunQuiz;
  }
}

std::string quizVersionText() { return "examiner " PAGEWALK_VERSION "\n"; }

}  // namespace examiner

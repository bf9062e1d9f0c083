/*
 * Maps the result of loneOption to a QuizRequest, with None leading to RunQuiz, and builds the
 * version line by joining PAGEWALK_VERSION to its neighbours at compile time.
 */
#include "examiner/command_line.h"

#include "platform/system/lone_option.h"

namespace examiner {

QuizRequest quizRequest(const std::vector<std::string>& words) {
  switch (platform::loneOption(words)) {
    case platform::LoneOption::Help: return QuizRequest::ShowHelp;
    case platform::LoneOption::Version: return QuizRequest::ShowVersion;
    case platform::LoneOption::None: break;
  }
  return QuizRequest::RunQuiz;
}

std::string quizVersionText() { return "examiner " PAGEWALK_VERSION "\n"; }

}  // namespace examiner

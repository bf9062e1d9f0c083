/*
 * Tries the candidate paths through the runner in order and stops at the first that starts; only
 * when all of them fail does the interpreter get the same program and file names as one command
 * line.
 */
#include "examgo/launcher.h"

#include "platform/system/program_search.h"

namespace examgo {

std::vector<std::string> examinerCandidates(std::optional<std::string_view> pathVar) {
  std::vector<std::string> candidates = {platform::joinDirectory(".", ExaminerName)};
  if (pathVar) {
    for (std::string& candidate : platform::searchCandidates(ExaminerName, *pathVar, ".")) {
      candidates.push_back(std::move(candidate));
    }
  }
  return candidates;
}

std::string interpreterLine() {
  // The command tail starts with a space, so the interpreter sees two after the program name.
  return std::string(ExaminerName) + "  " + std::string(QuestionFile) + ' ' +
         std::string(ResultsFile);
}

std::string launcherInterpreter(std::string_view comspec, std::string_view shell) {
  // Without a space, find gives npos and substr keeps comspec whole; an empty comspec stays empty.
  return platform::chooseCommandInterpreter(comspec.substr(0, comspec.find(' ')), shell);
}

void launchExaminer(std::optional<std::string_view> pathVar, const std::string& interpreter,
                    platform::ProcessRunner& runner) {
  for (const std::string& candidate : examinerCandidates(pathVar)) {
    const std::vector<std::string> argv = {candidate, std::string(QuestionFile),
                                           std::string(ResultsFile)};
    // Any result but CouldNotStart ends the search, so an examiner that ran and failed is not run
    // a second time.
    if (runner.runProgram(candidate, argv) != platform::CouldNotStart) return;
  }
  runner.runCommandLine(interpreter, interpreterLine());
}

}  // namespace examgo

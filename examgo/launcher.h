// Starting the quiz engine with the default files: examiner is looked for in the current directory,
// then in each PATH directory, and started from the first place where it starts; when it starts
// nowhere, the command interpreter is asked to run it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/process.h"

namespace examgo {

inline constexpr std::string_view ExaminerName = "examiner";
inline constexpr std::string_view QuestionFile = "quest.dat";
inline constexpr std::string_view ResultsFile = "qresult";

// The places examiner is tried, in order: the current directory, then each directory of pathVar
// (nullopt when PATH is not set). Relative PATH entries are taken from the current directory.
std::vector<std::string> examinerCandidates(std::optional<std::string_view> pathVar);

// The line given to the interpreter when no candidate starts: "examiner  quest.dat qresult".
std::string interpreterLine();

// The interpreter of the last try: COMSPEC up to its first space (what follows would be the
// interpreter's own switches), else shell, else /bin/sh. The "/" that ends it on DOS starts every
// path here, so it does not end it.
std::string launcherInterpreter(std::string_view comspec, std::string_view shell);

// Runs examiner through runner and waits for it. Its exit status is not used.
void launchExaminer(std::optional<std::string_view> pathVar, const std::string& interpreter,
                    platform::ProcessRunner& runner);

}  // namespace examgo

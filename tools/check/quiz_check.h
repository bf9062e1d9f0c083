// The quiz that a DOS "examgo" link starts: quest.dat in the directory the command runs in, read
// as the quiz reads it. Its lines have fixed roles, so a missing line, an answer that no one can
// type among 1 to 4, or a page whose answer prompt does not stand on the row where the answer is
// read makes the quiz go wrong.
#pragma once

#include "platform/system/directory_handle.h"
#include "tools/check/findings.h"
#include "tools/check/set_paths.h"

namespace tools::check {

inline constexpr std::string_view QuestionFileName = "quest.dat";

// The quiz started at link, run in directory.
void checkQuiz(Findings& findings, const SetPaths& paths, const platform::DirectoryHandle& directory,
               const Site& link);

}  // namespace tools::check

// What `examgo --help` prints.
#pragma once

#include <string_view>

namespace examgo {

// Holds the help text as one constant joined from adjacent literals. It describes the search order
// of examinerCandidates and the fallback of launcherInterpreter, so a change to either has to be
// repeated here.
inline constexpr std::string_view LauncherUsage =
    "Usage: examgo\n"
    "Starts the quiz of the current directory as: examiner quest.dat qresult\n"
    "examiner is looked for in the current directory, then in each PATH directory; when it\n"
    "starts nowhere, the command interpreter (COMSPEC up to its first space, else SHELL, else\n"
    "/bin/sh) is asked to run it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "They count only alone on the command line; other arguments are ignored. The exit status\n"
    "is always 0.\n";

}  // namespace examgo

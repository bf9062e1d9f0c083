// Stepping out to the command interpreter and coming back to the same page: the "DOS Command:"
// prompt, DOS links and the editor. The terminal is handed to the command and taken back whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/process.h"
#include "viewer/core/viewer.h"

namespace viewer::outside {

// What the user reads when the interpreter could not be started, by the error number of the try.
std::string startFailureLine(int error);

// Asks for a command on the status row and runs it; Esc runs nothing, Enter runs what was typed,
// an empty line included.
void promptDosCommand(Viewer& viewer, platform::CommandRunner& runner);

// Runs command (an empty one, or one of spaces only, starts an interactive interpreter) in the
// document's directory, waits for it, and shows the page or the picture again as it was. After a
// command, or an interpreter that could not be started, the user hits a key first.
void runCommand(Viewer& viewer, platform::CommandRunner& runner, std::string_view command);

// Offers the editor command with the current text document's file, and runs what the user
// accepts. The editor part of it becomes the editor setting, unless it is the editor that was
// offered for an empty setting, which stays empty so that the environment keeps choosing. The
// document is not read again.
void editCurrentFile(Viewer& viewer, platform::CommandRunner& runner);

}  // namespace viewer::outside

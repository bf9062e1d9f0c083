// From the first document on screen to the clean way out.
#pragma once

#include <string>

#include "viewer/core/viewer.h"

namespace viewer {

// Records the start directory (the absolute path the process started in, as getcwd gives it),
// builds the user-file paths, runs the start-up steps of the other subsystems, opens and draws the
// first document. Ends the program (ProgramExit) when it cannot.
void startUp(Viewer& viewer, const std::string& name, const std::string& startDirectory);

// The settings saved in the start directory, the screen cleared with the cursor on row 23;
// then ends the program with status by throwing ProgramExit.
[[noreturn]] void leaveProgram(Viewer& viewer, int status);

// directory + "/" (unless it already ends with one) + name.
std::string joinPath(const std::string& directory, const std::string& name);

// The whole run after the display check: start-up, the loop, the way out. Returns the exit status;
// -1 when the run ended because the program was asked to end from outside.
int runViewer(Viewer& viewer, const std::string& name, const std::string& startDirectory);

}  // namespace viewer

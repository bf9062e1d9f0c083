// Fills the core's table of handlers with the feature subsystems that this build has.
#pragma once

#include "platform/terminal/curses_terminal.h"
#include "viewer/core/viewer.h"

namespace viewer {

void installFeatures(Viewer& viewer, platform::CursesTerminal& terminal);

}  // namespace viewer

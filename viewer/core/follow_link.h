// Every way forward to another place: following the current link (Enter, Right), the help document
// (F1) and the start document (Ctrl+Home).
#pragma once

#include <string_view>

#include "viewer/core/viewer.h"

namespace viewer {

void followLink(Viewer& viewer);
void showHelp(Viewer& viewer);
void goStart(Viewer& viewer);

}  // namespace viewer

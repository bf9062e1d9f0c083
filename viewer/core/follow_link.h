// Every way forward to another place: following the current link (Enter, Right), the help document
// (F1) and the start document (Ctrl+Home).
#pragma once

#include <string_view>

#include "viewer/core/viewer.h"

namespace viewer {

void followLink(Viewer& viewer);
void showHelp(Viewer& viewer);
void goStart(Viewer& viewer);

// Target words compare with the letters a to z taken as A to Z; other bytes as they are.
bool sameWord(std::string_view a, std::string_view b);

}  // namespace viewer

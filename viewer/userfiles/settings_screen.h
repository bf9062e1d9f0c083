// The colour settings screen (key C): a page of sample text with a sample link, where the arrows
// choose one of the six colour numbers and change it while the sample shows the result. Enter
// takes the new colours, Esc keeps the old ones; either way the document comes back. The colours
// reach CONFIG.ND only at exit.
#pragma once

#include "viewer/core/viewer.h"

namespace viewer {

void settingsScreen(Viewer& viewer);

}  // namespace viewer

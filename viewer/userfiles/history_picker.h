// The history picker (V): the documents the reader has come through, oldest first and the current
// one last, as a staircase of names; choosing one jumps straight back to it, dropping every later
// step from the history as that many presses of Left would.
#pragma once

#include "viewer/core/viewer.h"

namespace viewer {

void pickHistory(Viewer& viewer);

}  // namespace viewer

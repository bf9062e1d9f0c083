// Fills the core's table of handlers with the feature subsystems that this build has.
#pragma once

#include "viewer/core/viewer.h"

namespace viewer {

void installFeatures(Viewer& viewer);

}  // namespace viewer

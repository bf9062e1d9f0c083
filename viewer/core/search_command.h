// The F and B keys: find the search text forward or backward from the current link or match.
#pragma once

#include "viewer/core/viewer.h"

namespace viewer {

void searchCommand(Viewer& viewer, int key);

}  // namespace viewer

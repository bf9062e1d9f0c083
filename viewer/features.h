// Fills the core's table of handlers with the feature subsystems that this build has.
#pragma once

#include "platform/pictures/graphics_config.h"
#include "viewer/core/viewer.h"

namespace viewer {

// graphics: the emulated graphics hardware that pictures are shown on.
void installFeatures(Viewer& viewer, const platform::pictures::GraphicsSetup& graphics);

}  // namespace viewer

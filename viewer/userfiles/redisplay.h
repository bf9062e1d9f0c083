// Putting the current document back on the display after something took the whole screen (the
// settings screen, the history picker, a picture).
#pragma once

#include "viewer/core/viewer.h"

namespace viewer {

// A screen image or a text page is drawn again from the document and refreshed whole; a picture is
// shown again with its current hot spot.
void redisplayDocument(Viewer& viewer);

}  // namespace viewer

// Moving the cursor and the page: link to link, line to line and page to page.
#pragma once

#include "viewer/core/viewer.h"

namespace viewer {

void previousLink(Viewer& viewer);
void nextLink(Viewer& viewer);
void cursorLineDown(Viewer& viewer);
void cursorLineUp(Viewer& viewer);
void firstPage(Viewer& viewer);
void endOfDocument(Viewer& viewer);
void previousPage(Viewer& viewer);
void nextPage(Viewer& viewer);

}  // namespace viewer

// Bookmarks (F6, M): the current document is added to BOOKMARK.TXT, and the bookmark file is shown,
// each record a link back to its document; going back returns to the document marked.
#pragma once

#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

void addBookmark(Viewer& viewer, const UserFiles& files);

}  // namespace viewer

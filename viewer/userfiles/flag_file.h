// FLAG.TXT: the texts of the "FLAG:" links the reader has followed, one line each, for whoever set
// up the documents (a lesson done, a page read).
#pragma once

#include <string_view>

#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

// Appends text as a line; true when it is on disk, else false after the message.
bool writeFlag(Viewer& viewer, const UserFiles& files, std::string_view text);

}  // namespace viewer

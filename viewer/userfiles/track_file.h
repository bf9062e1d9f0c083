// TRACK.TXT: a log of every document shown and the key that led to it, for whoever set up the
// documents. Mode N writes nothing, O empties the file at each start, A appends each run after a
// line of "=".
#pragma once

#include <string_view>

#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

// Opens the track file as settings.trackMode asks. A file that cannot be opened ends the program
// (status 1) after its message.
void openTrackFile(Viewer& viewer, UserFiles& files);

// Logs the current document with event. A record that cannot be written is taken back, shown as
// a write error, and tracking stops for the rest of the run.
void appendTrackRecord(Viewer& viewer, UserFiles& files, std::string_view event);

}  // namespace viewer

// The steps shared by every command that moves to another place: showing the document just opened
// and logging it, changing directory with its glossary, and reporting a step that failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/viewer.h"

namespace viewer {

// Places and draws the document just opened, puts the text screen back if a picture was shown,
// shows the whole screen and writes the track record label.
void showAndTrack(Viewer& viewer, std::string_view argument, std::int32_t line, int start, int end,
                  bool flag, std::string_view label);
void writeTrackRecord(Viewer& viewer, std::string_view label);
// Reloads the glossary index of the current directory, if the program has a glossary.
void loadGlossary(Viewer& viewer);
bool isPictureName(const Viewer& viewer, std::string_view name);

// Enters a directory; on failure the working directory stays as it was.
bool setDriveAndDirectory(const std::string& path);
// A directory named by a document, as a host path. A DOS set names directories from the root of
// its drive (\BOOKS\HISTORY): the start directory stands for that root. A name with a leading
// slash is a host path.
std::string documentDirectory(const Viewer& viewer, const std::string& path);
// Enters a directory named by a document: -1 without changing anything for a directory on a
// network file system, 1 done, 0 failed.
int changeDirectory(const Viewer& viewer, const std::string& path);

}  // namespace viewer

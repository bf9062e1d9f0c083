// The steps shared by every command that moves to another place: showing the document just opened
// and logging it, and the glossary of the new directory.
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

}  // namespace viewer

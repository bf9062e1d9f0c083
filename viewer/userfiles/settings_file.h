// Reading CONFIG.ND at start-up (which ends by opening the track file) and rewriting it at exit.
#pragma once

#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

// The built-in settings, then whatever the configuration file sets; a missing or unreadable file
// leaves the defaults. Opens the track file when the file was read through its ninth line.
void loadSettings(Viewer& viewer, UserFiles& files);

// The settings of the configuration file at path over the built-in ones, read without opening the
// track file; the built-in ones when it cannot be read.
Settings readSettingsOnly(const std::string& path);

// Writes the whole file again. The new file is written beside the old one and renamed over it,
// so a full disk, a crash or a kill leaves either the old file or the complete new one. Where no
// file can be made beside it (a shared set whose directory is read-only but whose CONFIG.ND is
// not), the file is rewritten where it stands, its old bytes put back if that fails. A link or
// anything but a regular file at its name is left alone. A failure is not shown: the program is on
// its way out, and the old file is still there.
void saveSettings(Viewer& viewer, const UserFiles& files);

}  // namespace viewer

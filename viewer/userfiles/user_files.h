// The settings and user-files subsystem as the core sees it: installUserFiles fills the hooks for
// CONFIG.ND, the settings screen, the track, flag and bookmark files, printing, marking and
// clipping, and the history picker. Their shared state (the open track file, the services) lives
// in one object that the hook closures own together, so it lasts as long as the viewer's hooks.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/system/file_fault.h"
#include "platform/system/printer_pipe.h"
#include "platform/system/record_file.h"
#include "viewer/core/hooks.h"

namespace viewer {

// What the subsystem does to the world, replaceable by tests.
struct UserFileServices {
  // Takes a whole print stream, asking stopRequested all the while whether the user or an end
  // request stops it; by default pipes it to $VIEWER_PRINTER (lpr).
  std::function<platform::PrintOutcome(std::string_view stream, const platform::StopRequest& stopRequested)> print;
  // Makes a step of writing a user file fail, to show what a full disk does.
  platform::FileFault fileFault;
};

struct UserFiles {
  UserFileServices services;
  // The track file, open from start-up while tracking is on; none after a write error.
  std::optional<platform::RecordFile> trackFile;
};

void installUserFiles(Hooks& hooks, UserFileServices services = {});

}  // namespace viewer

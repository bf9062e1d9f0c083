/*
 * Appends one flag record to the file at viewer.flagPath through appendRecord, and turns either
 * kind of failure into a message and false.
 */
#include "viewer/userfiles/flag_file.h"

#include "viewer/core/open_document.h"
#include "viewer/userfiles/append_record.h"
#include "viewer/userfiles/records.h"

namespace viewer {

bool writeFlag(Viewer& viewer, const UserFiles& files, std::string_view text) {
  switch (appendRecord(viewer.flagPath, flagRecord(text), files.services.fileFault)) {
    case AppendResult::Written:
      return true;
    case AppendResult::NotOpened:
      showMessage(viewer.console, pathTail(viewer.flagPath), CantOpenFile);
      return false;
    case AppendResult::NotWritten:
      showMessage(viewer.console, pathTail(viewer.flagPath), WriteError);
      return false;
  }
  // Each enumerator has returned above; this gives the function a value on every path.
  return false;
}

}  // namespace viewer

/*
 * Keeps the log through files.trackFile, whose being empty is the sign that tracking is off.
 * openTrackFile fills it, appendTrackRecord does nothing without it, and a failed write empties it
 * through stopTracking.
 */
#include "viewer/userfiles/track_file.h"

#include "viewer/core/open_document.h"
#include "viewer/core/startup.h"
#include "viewer/userfiles/records.h"

namespace viewer {
namespace {

void stopTracking(Viewer& viewer, UserFiles& files) {
  files.trackFile.reset();
  showMessage(viewer.console, pathTail(viewer.trackPath), WriteError);
}

}  // namespace

void openTrackFile(Viewer& viewer, UserFiles& files) {
  const char mode = viewer.settings.trackMode;
  const bool append = mode == 'a' || mode == 'A';
  // A mode other than A or O, in either case, leaves the file unopened.
  if (!append && mode != 'o' && mode != 'O') return;
  auto file = platform::RecordFile::open(
      viewer.trackPath, append ? platform::RecordFile::Mode::Append : platform::RecordFile::Mode::Overwrite,
      files.services.fileFault);
  if (!file) {
    showMessage(viewer.console, pathTail(viewer.trackPath), FileNotFound);
    leaveProgram(viewer, 1);
  }
  // The file is stored before the separator is written, so that stopTracking can close it if that
  // first write fails.
  files.trackFile = std::move(file);
  if (append && !files.trackFile->write(trackSeparator())) stopTracking(viewer, files);
}

void appendTrackRecord(Viewer& viewer, UserFiles& files, std::string_view event) {
  if (!files.trackFile) return;
  if (!files.trackFile->write(trackRecord(viewer.currentDocument.path, viewer.currentDir.path(), event))) {
    stopTracking(viewer, files);
  }
}

}  // namespace viewer

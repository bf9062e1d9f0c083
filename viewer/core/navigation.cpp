#include "viewer/core/navigation.h"

#include "platform/system/directory.h"
#include "platform/system/host_path.h"
#include "viewer/core/page.h"

namespace viewer {

void showAndTrack(Viewer& viewer, std::string_view argument, std::int32_t line, int start, int end,
                  bool flag, std::string_view label) {
  showDocument(viewer, argument, line, start, end, flag);
  if (viewer.hooks.leavePictureMode) viewer.hooks.leavePictureMode(viewer);
  viewer.screen().refreshAll();
  writeTrackRecord(viewer, label);
}

void writeTrackRecord(Viewer& viewer, std::string_view label) {
  if (viewer.hooks.writeTrackRecord) viewer.hooks.writeTrackRecord(viewer, label);
}

void loadGlossary(Viewer& viewer) {
  if (viewer.hooks.loadGlossary) viewer.hooks.loadGlossary(viewer);
}

bool isPictureName(const Viewer& viewer, std::string_view name) {
  return viewer.hooks.isPictureName && viewer.hooks.isPictureName(name);
}

bool setDriveAndDirectory(const std::string& path) {
  if (path.empty()) return false;
  // A drive letter names a drive that does not exist here.
  if (path.size() >= 2 && path[1] == ':') return false;
  // The directories kept here come from the host, where a backslash is part of a name: as they
  // are first, then as a document set would name them.
  return platform::changeDirectory(path) || platform::changeDirectory(platform::resolvePath(path));
}

std::string documentDirectory(const Viewer& viewer, const std::string& path) {
  if (!path.empty() && path[0] == '\\') {
    return platform::resolvePath(viewer.startDir + platform::slashPath(path));
  }
  return platform::resolvePath(path);
}

int changeDirectory(const Viewer& viewer, const std::string& path) {
  if (path.empty() || (path.size() >= 2 && path[1] == ':')) return 0;
  const std::string directory = documentDirectory(viewer, path);
  if (platform::isRemoteFileSystem(directory) == 1) return -1;
  return platform::changeDirectory(directory) ? 1 : 0;
}

}  // namespace viewer

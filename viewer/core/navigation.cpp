#include "viewer/core/navigation.h"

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

}  // namespace viewer

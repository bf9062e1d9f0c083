/*
 * Captures the present place as a history entry and goes back to the newest one, which leaves the
 * history only through the callback given to restoreEntry.
 */
#include "viewer/core/history.h"

#include <new>

#include "viewer/core/navigation.h"
#include "viewer/core/viewer.h"

namespace viewer {

std::optional<HistoryEntry> makeHistoryEntry(const Viewer& viewer) {
  try {
    const Document& d = viewer.currentDocument;
    HistoryEntry entry;
    entry.kind = d.kind;
    entry.directory = viewer.currentDir.path();
    entry.path = d.path;
    if (d.kind == DocKind::Picture) {
      // The link fields keep their -1 defaults for a picture.
      entry.lineIndex = viewer.hooks.pictureRegionIndex ? viewer.hooks.pictureRegionIndex(viewer) : -1;
    } else {
      entry.lineIndex = d.cursorLine;
      entry.linkStart = d.linkStart;
      entry.linkEnd = d.linkEnd;
      entry.cursorActive = d.cursorActive;
    }
    return entry;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void goBack(Viewer& viewer) {
  if (viewer.history.empty()) {
    viewer.keyboard().beep();
    return;
  }
  // A copy, because the callback's pop destroys the element that top() refers to.
  const HistoryEntry newest = viewer.history.top();
  restoreEntry(viewer, newest, "Left", [&viewer] { viewer.history.pop(); });
}

}  // namespace viewer

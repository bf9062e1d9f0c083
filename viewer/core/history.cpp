#include "viewer/core/history.h"

#include <new>

#include "viewer/core/current_directory.h"
#include "viewer/core/navigation.h"
#include "viewer/core/open_document.h"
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
  const HistoryEntry h = viewer.history.top();
  // Directories are told apart by their exact names: letter case matters on this file system.
  const bool directoryChanges = h.directory != viewer.currentDir.path();
  if (directoryChanges) {
    std::optional<platform::DirectoryHandle> directory = openKeptDirectory(viewer, h.directory);
    if (!directory) {
      showMessage(viewer.console, h.directory, NoSuchDirectory);
      return;
    }
    viewer.currentDir = std::move(*directory);
  }

  // A glossary entry is named by its key, which may look like a picture name.
  if (h.kind != DocKind::Glossary && isPictureName(viewer, h.path)) {
    if (!viewer.hooks.showPicture || !viewer.hooks.showPicture(viewer, h.path, h.lineIndex)) return;
    if (directoryChanges) loadGlossary(viewer);
    viewer.history.pop();
    writeTrackRecord(viewer, "Left");
    return;
  }

  const MessageId id =
      openDocument(viewer.currentDocument, viewer.currentDir, h.path, h.kind, viewer.hooks.buildEntryDocument);
  if (id != Ok) {
    showMessage(viewer.console, h.path, id);
    return;
  }
  if (directoryChanges) loadGlossary(viewer);
  viewer.history.pop();
  showAndTrack(viewer, {}, h.lineIndex, h.linkStart, h.linkEnd, h.cursorActive, "Left");
}

}  // namespace viewer

#include "viewer/core/navigation.h"

#include <optional>
#include <utility>

#include "viewer/core/current_directory.h"
#include "viewer/core/long_step.h"
#include "viewer/core/page.h"

namespace viewer {
namespace {

CursorPlace placeOf(const HistoryEntry& entry) {
  return {entry.lineIndex, entry.linkStart, entry.linkEnd, entry.cursorActive};
}

// Shows the recorded picture or reopens the recorded document in the current directory; false
// when that failed (the failure has been reported).
bool reopen(Viewer& viewer, const HistoryEntry& entry, std::string_view label,
            const std::function<void()>& restored) {
  // A glossary entry is named by its key, which may look like a picture name.
  if (entry.kind != DocKind::Glossary && isPictureName(viewer, entry.path)) {
    if (!viewer.hooks.showPicture || !viewer.hooks.showPicture(viewer, entry.path, entry.lineIndex)) {
      return false;
    }
    restored();
    writeTrackRecord(viewer, label);
    return true;
  }
  Destination recorded(entry.path, entry.kind);
  recorded.place = placeOf(entry);
  const MessageId id = openAndShow(viewer, viewer.currentDir, std::move(recorded), label, restored);
  if (id != Ok) showMessage(viewer.console, entry.path, id);
  return id == Ok;
}

}  // namespace

MessageId openWatched(Viewer& viewer, const platform::DirectoryHandle& directory, std::string name,
                      DocKind kind, const EntryBuilder& buildEntry,
                      const std::function<void(std::string_view)>& textStart) {
  // Gone before the page is drawn, so that the status row it puts back is the old page's.
  LongStep step(viewer, QuietLoadPieces);
  LoadWatch watch;
  watch.stopRequested = [&step] { return step.stopRequested(); };
  watch.textStart = textStart;
  return openDocument(viewer.currentDocument, directory, std::move(name), kind, buildEntry, watch);
}

void showTextStart(Viewer& viewer, std::string_view start) {
  std::optional<LineStore> lines = linesOfTextStart(start);
  if (!lines) return;
  Document& d = viewer.currentDocument;
  d.lines = std::move(*lines);
  d.kind = DocKind::Text;
  // Nothing is sent before "Please Wait" takes the status row that the page drew.
  showDocument(viewer);
  showPleaseWait(viewer.screen());
  viewer.screen().refreshAll();
}

void showOpened(Viewer& viewer, std::string_view argument, const CursorPlace& place) {
  showDocument(viewer, argument, place);
  if (viewer.hooks.leavePictureMode) viewer.hooks.leavePictureMode(viewer);
  viewer.screen().refreshAll();
}

void showAndTrack(Viewer& viewer, std::string_view argument, const CursorPlace& place,
                  std::string_view label) {
  showOpened(viewer, argument, place);
  writeTrackRecord(viewer, label);
}

MessageId openAndShow(Viewer& viewer, const platform::DirectoryHandle& directory, Destination destination,
                      std::string_view label, const std::function<void()>& opened) {
  const EntryBuilder& buildEntry =
      destination.buildEntry ? destination.buildEntry : viewer.hooks.buildEntryDocument;
  if (const MessageId id = openWatched(viewer, directory, std::move(destination.name), destination.kind, buildEntry);
      id != Ok) {
    return id;
  }
  if (opened) opened();
  showAndTrack(viewer, destination.argument, destination.place, label);
  return Ok;
}

bool restoreEntry(Viewer& viewer, const HistoryEntry& entry, std::string_view label,
                  const std::function<void()>& restored) {
  // Directories are told apart by their exact names: letter case matters on this file system.
  const bool directoryChanges = entry.directory != viewer.currentDir.path();
  platform::DirectoryHandle previous;
  if (directoryChanges) {
    std::optional<platform::DirectoryHandle> directory = openKeptDirectory(viewer, entry.directory);
    if (!directory) {
      showMessage(viewer.console, entry.directory, NoSuchDirectory);
      return false;
    }
    // Entered before the document is opened, because a picture is shown from the current
    // directory; left again if the place cannot be restored, so that the current directory stays
    // the one of the document on screen.
    previous = std::exchange(viewer.currentDir, std::move(*directory));
  }
  const auto taken = [&] {
    if (restored) restored();
    if (directoryChanges) loadGlossary(viewer);
  };
  if (!reopen(viewer, entry, label, taken)) {
    if (directoryChanges) viewer.currentDir = std::move(previous);
    return false;
  }
  return true;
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

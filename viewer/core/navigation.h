// The one way of moving to another place: opening a document and showing it, restoring a place
// recorded on the history, and the steps they share (the track record, the glossary of a new
// directory).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system/directory_handle.h"
#include "viewer/core/history.h"
#include "viewer/core/open_document.h"
#include "viewer/core/viewer.h"

namespace viewer {

// A document to open and where its cursor goes.
struct Destination {
  explicit Destination(std::string documentName, DocKind documentKind = DocKind::Text)
      : name(std::move(documentName)), kind(documentKind) {}

  std::string name;
  DocKind kind = DocKind::Text;
  // The argument of the link that led here: a screen, a line or a text to find.
  std::string_view argument;
  // A recorded place, for going back; it wins over the argument.
  CursorPlace place;
  // Builds a glossary entry; empty for the program's own.
  EntryBuilder buildEntry;
};

// The pieces of a load (of about a megabyte each) that go by before "Please Wait" shows.
inline constexpr int QuietLoadPieces = 16;

// openDocument of name into the current document, with "Please Wait" shown while a large file
// loads, and Esc or Ctrl+C stopping it (Stopped, with the document as it was). textStart, when
// given, is handed the first bytes of a large text as soon as they are read.
MessageId openWatched(Viewer& viewer, const platform::DirectoryHandle& directory, std::string name,
                      DocKind kind, const EntryBuilder& buildEntry,
                      const std::function<void(std::string_view)>& textStart = {});

// The first page of a large text shown from its start while the rest loads, with "Please Wait" on
// the status row, which needs the whole text ("Screen 1 of" its number of screens): for the first
// document, where no page stands that a stopped load must leave. Nothing is shown when the start
// cannot tell how the text will come out (bytes that might be UTF-8). The current document holds
// those lines until the load replaces them.
void showTextStart(Viewer& viewer, std::string_view start);

// Places and draws the document just opened, puts the text screen back if a picture was shown and
// shows the whole screen.
void showOpened(Viewer& viewer, std::string_view argument = {}, const CursorPlace& place = {});
// showOpened, then the track record label.
void showAndTrack(Viewer& viewer, std::string_view argument, const CursorPlace& place,
                  std::string_view label);

// Opens destination (a relative name taken against directory) as the current document. When it
// opened, runs opened (the caller's record of the step: the history, the current directory, the
// glossary) and then showAndTrack with label. On failure nothing has changed and the failure is
// returned for the caller to report in its own words.
MessageId openAndShow(Viewer& viewer, const platform::DirectoryHandle& directory, Destination destination,
                      std::string_view label, const std::function<void()>& opened = {});

// Goes back to a recorded place: its directory, its document or picture, its cursor place. When
// it is restored, runs restored (the caller drops the entries it no longer needs), reloads the
// glossary if the directory changed, shows the place and writes the track record label. On
// failure the failure has been reported and everything is as before, the current directory
// included; returns whether the place was restored.
bool restoreEntry(Viewer& viewer, const HistoryEntry& entry, std::string_view label,
                  const std::function<void()>& restored);

void writeTrackRecord(Viewer& viewer, std::string_view label);
// Reloads the glossary index of the current directory, if the program has a glossary.
void loadGlossary(Viewer& viewer);
bool isPictureName(const Viewer& viewer, std::string_view name);

}  // namespace viewer

#include "viewer/core/follow_link.h"

#include <algorithm>

#include "viewer/core/current_directory.h"
#include "viewer/core/history.h"
#include "viewer/core/links.h"
#include "viewer/core/navigation.h"
#include "viewer/core/open_document.h"

namespace viewer {
namespace {

constexpr std::string_view HelpName = "HELP.TXT";
constexpr std::string_view StartName = "START.TXT";

// The link kinds that act instead of opening a document, in the order they are tested.
constexpr std::array<std::string_view, 4> actionTargets = {"FLAG:", "TEL:", "DOS", "G"};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

void enterDirectory(Viewer& viewer, const std::string& argument, HistoryEntry entry) {
  LinkParts words;
  if (!splitWords(argument, words)) {
    showMessage(viewer.console, messageText(MissingDirectoryName));
    return;
  }
  const std::string& directory = words.target;
  platform::DirectoryHandle linked;
  const int entered = openLinkedDirectory(viewer, directory, linked);
  if (entered == -1) {
    showMessage(viewer.console, directory, RemoteDrive);
    return;
  }
  if (entered == 0) {
    showMessage(viewer.console, directory, NoSuchDirectory);
    return;
  }
  if (const MessageId id = openDocument(viewer.currentDocument, linked, std::string(StartName), DocKind::Text);
      id != Ok) {
    showMessage(viewer.console, StartName, id);
    return;
  }
  viewer.history.push(std::move(entry));
  viewer.currentDir = std::move(linked);
  loadGlossary(viewer);
  showAndTrack(viewer, {}, NoLine, -1, -1, false, "Right CD");
}

// Opens name of the start directory for F1 and Ctrl+Home. On failure everything is as before,
// the current directory included.
bool openInStartDirectory(Viewer& viewer, std::string_view name, bool& directoryChanged) {
  std::optional<platform::DirectoryHandle> start;
  if (viewer.currentDir.path() != viewer.startDir) {
    start = openKeptDirectory(viewer, viewer.startDir);
    if (!start) {
      showMessage(viewer.console, viewer.startDir, NoSuchDirectory);
      return false;
    }
  }
  const platform::DirectoryHandle& directory = start ? *start : viewer.currentDir;
  if (const MessageId id = openDocument(viewer.currentDocument, directory, std::string(name), DocKind::Text);
      id != Ok) {
    showMessage(viewer.console, name, id);
    return false;
  }
  directoryChanged = start.has_value();
  if (start) viewer.currentDir = std::move(*start);
  return true;
}

}  // namespace

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

void followLink(Viewer& viewer) {
  LinkParts link;
  const bool valid = viewer.currentDocument.kind == DocKind::Picture
                         ? viewer.hooks.pictureLink && viewer.hooks.pictureLink(viewer, link)
                         : splitLink(viewer.currentDocument, viewer.delimiters(), link);
  if (!valid) {
    viewer.keyboard().beep();
    return;
  }

  for (std::string_view target : actionTargets) {
    if (!sameWord(link.target, target)) continue;
    const auto action = viewer.hooks.linkActions.find(target);
    if (action == viewer.hooks.linkActions.end() || !action->second) {
      viewer.keyboard().beep();
      return;
    }
    action->second(viewer, link.argument);
    return;
  }

  auto entry = makeHistoryEntry(viewer);
  if (!entry) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  if (sameWord(link.target, "CD")) {
    enterDirectory(viewer, link.argument, std::move(*entry));
    return;
  }
  if (isPictureName(viewer, link.target)) {
    if (!viewer.hooks.showPicture || !viewer.hooks.showPicture(viewer, link.target, -1)) {
      if (!viewer.hooks.showPicture) viewer.keyboard().beep();
      return;
    }
    viewer.history.push(std::move(*entry));
    writeTrackRecord(viewer, "Right");
    return;
  }
  if (const MessageId id = openDocument(viewer.currentDocument, viewer.currentDir, link.target, DocKind::Text);
      id != Ok) {
    showMessage(viewer.console, pathTail(link.target), id);
    return;
  }
  viewer.history.push(std::move(*entry));
  showAndTrack(viewer, link.argument, NoLine, -1, -1, false, "Right");
}

void showHelp(Viewer& viewer) {
  if (sameWord(viewer.currentDocument.path, HelpName)) {
    viewer.keyboard().beep();
    return;
  }
  auto entry = makeHistoryEntry(viewer);
  if (!entry) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  bool directoryChanged = false;
  if (!openInStartDirectory(viewer, HelpName, directoryChanged)) return;
  viewer.history.push(std::move(*entry));
  if (directoryChanged) loadGlossary(viewer);
  showAndTrack(viewer, {}, NoLine, -1, -1, false, "F1");
}

void goStart(Viewer& viewer) {
  bool directoryChanged = false;
  if (!openInStartDirectory(viewer, StartName, directoryChanged)) return;
  viewer.history.clear();
  if (directoryChanged) loadGlossary(viewer);
  showAndTrack(viewer, {}, NoLine, -1, -1, false, "Ctrl+Home");
}

}  // namespace viewer

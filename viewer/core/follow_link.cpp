/*
 * Moves the reader from the current place to another one and keeps the history in step. followLink
 * takes the current link apart, hands some kinds to an action hook and opens a directory, picture
 * or document for the rest; showHelp and goStart share one path into the start directory. Where a
 * step is recorded, its entry is made before anything opens, while the viewer still describes the
 * old place, and pushed only later, from a callback or once the picture hook has succeeded.
 */
#include "viewer/core/follow_link.h"

#include <array>
#include <functional>

#include "platform/system/ascii_case.h"
#include "viewer/core/current_directory.h"
#include "viewer/core/history.h"
#include "viewer/core/links.h"
#include "viewer/core/navigation.h"

namespace viewer {
namespace {

constexpr std::string_view HelpName = "HELP.TXT";
constexpr std::string_view StartName = "START.TXT";

void enterDirectory(Viewer& viewer, const std::string& argument, HistoryEntry entry) {
  LinkParts words;
  if (!splitWords(argument, words)) {
    showMessage(viewer.console, messageText(MissingDirectoryName));
    return;
  }
  const std::string& directory = words.target;
  platform::DirectoryHandle linked;
  // -1 stands for a remote drive and 0 for a directory that is not there; after any other result
  // linked is used as the open directory. Both refusals return before entry is pushed or
  // currentDir replaced.
  const int entered = openLinkedDirectory(viewer, directory, linked);
  if (entered == -1) {
    showMessage(viewer.console, directory, RemoteDrive);
    return;
  }
  if (entered == 0) {
    showMessage(viewer.console, directory, NoSuchDirectory);
    return;
  }
  // Holds entry and linked by reference and moves out of both, so it may run only once, and only
  // before this function returns.
  const auto taken = [&] {
    viewer.history.push(std::move(entry));
    viewer.currentDir = std::move(linked);
    loadGlossary(viewer);
  };
  if (const MessageId id =
          openAndShow(viewer, linked, Destination(std::string(StartName)), "Right CD", taken);
      id != Ok) {
    showMessage(viewer.console, StartName, id);
  }
}

// Opens name of the start directory for F1 and Ctrl+Home and shows it; opened runs first, to
// record the step. On failure everything is as before, the current directory included.
void openInStartDirectory(Viewer& viewer, std::string_view name, std::string_view label,
                          const std::function<void()>& opened) {
  std::optional<platform::DirectoryHandle> start;
  // start stays empty when the reader is already in the start directory: currentDir then serves as
  // it is, and the callback neither replaces it nor reloads the glossary.
  if (viewer.currentDir.path() != viewer.startDir) {
    start = openKeptDirectory(viewer, viewer.startDir);
    if (!start) {
      showMessage(viewer.console, viewer.startDir, NoSuchDirectory);
      return;
    }
  }
  const auto entered = [&] {
    opened();
    if (!start) return;
    viewer.currentDir = std::move(*start);
    loadGlossary(viewer);
  };
  const platform::DirectoryHandle& directory = start ? *start : viewer.currentDir;
  if (const MessageId id = openAndShow(viewer, directory, Destination(std::string(name)), label, entered);
      id != Ok) {
    showMessage(viewer.console, name, id);
  }
}

}  // namespace

void followLink(Viewer& viewer) {
  LinkParts link;
  const bool valid = viewer.currentDocument.kind == DocKind::Picture
                         ? viewer.hooks.pictureLink && viewer.hooks.pictureLink(viewer, link)
                         : splitLink(viewer.currentDocument, viewer.delimiters(), link);
  if (!valid) {
    viewer.keyboard().beep();
    return;
  }

  const LinkKind kind = linkKindOf(link.target, isPictureName(viewer, link.target));
  if (const std::string_view word = actionWord(kind); !word.empty()) {
    const auto action = viewer.hooks.linkActions.find(word);
    // An entry holding an empty function counts as absent, since calling it would throw
    // std::bad_function_call.
    if (action == viewer.hooks.linkActions.end() || !action->second) {
      viewer.keyboard().beep();
      return;
    }
    action->second(viewer, link.argument);
    return;
  }

  // Action links have returned by now, so nothing is recorded for them here.
  auto entry = makeHistoryEntry(viewer);
  if (!entry) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  if (kind == LinkKind::Directory) {
    enterDirectory(viewer, link.argument, std::move(*entry));
    return;
  }
  if (kind == LinkKind::Picture) {
    if (!viewer.hooks.showPicture || !viewer.hooks.showPicture(viewer, link.target, -1)) {
      // A hook that returned false has reported the failure itself; only a missing hook still
      // needs the beep.
      if (!viewer.hooks.showPicture) viewer.keyboard().beep();
      return;
    }
    viewer.history.push(std::move(*entry));
    writeTrackRecord(viewer, "Right");
    return;
  }
  Destination document(link.target);
  document.argument = link.argument;
  if (const MessageId id = openAndShow(viewer, viewer.currentDir, std::move(document), "Right",
                                       [&] { viewer.history.push(std::move(*entry)); });
      id != Ok) {
    showMessage(viewer.console, pathTail(link.target), id);
  }
}

void showHelp(Viewer& viewer) {
  if (platform::sameIgnoringAsciiCase(viewer.currentDocument.path, HelpName)) {
    viewer.keyboard().beep();
    return;
  }
  auto entry = makeHistoryEntry(viewer);
  if (!entry) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  openInStartDirectory(viewer, HelpName, "F1", [&] { viewer.history.push(std::move(*entry)); });
}

void goStart(Viewer& viewer) {
  // Empties the history instead of adding to it, so goBack just beeps until another step is
  // recorded.
  openInStartDirectory(viewer, StartName, "Ctrl+Home", [&viewer] { viewer.history.clear(); });
}

}  // namespace viewer

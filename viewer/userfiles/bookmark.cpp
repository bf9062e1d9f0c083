#include "viewer/userfiles/bookmark.h"

#include <optional>

#include "viewer/core/history.h"
#include "viewer/core/navigation.h"
#include "viewer/core/open_document.h"
#include "viewer/userfiles/append_record.h"
#include "viewer/userfiles/records.h"

namespace viewer {

void addBookmark(Viewer& viewer, const UserFiles& files) {
  std::optional<HistoryEntry> entry = makeHistoryEntry(viewer);
  if (!entry) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  std::optional<PleaseWait> wait(std::in_place, viewer.screen());
  const std::string_view name = pathTail(viewer.bookmarkPath);
  const AppendResult appended =
      appendRecord(viewer.bookmarkPath, bookmarkRecord(viewer.currentDocument, viewer.currentDir.path()),
                   files.services.fileFault);
  if (appended != AppendResult::Written) {
    wait.reset();
    showMessage(viewer.console, name, appended == AppendResult::NotOpened ? FileNotFound : WriteError);
    return;
  }
  if (const MessageId id = openDocument(viewer.currentDocument, viewer.currentDir, viewer.bookmarkPath, DocKind::Text,
                                        viewer.hooks.buildEntryDocument);
      id != Ok) {
    wait.reset();
    showMessage(viewer.console, name, id);
    return;
  }
  viewer.history.push(std::move(*entry));
  wait.reset();
  showAndTrack(viewer, {}, NoLine, -1, -1, false, "M");
}

}  // namespace viewer

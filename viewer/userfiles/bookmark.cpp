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
  // A bookmark of a wrapped first line has no line end of its own, and the next bookmark follows
  // it on the same line, as the bookmark files of the DOS reader do.
  const AppendResult appended =
      appendRecord(viewer.bookmarkPath, bookmarkRecord(viewer.currentDocument, viewer.currentDir.path()),
                   files.services.fileFault, platform::RecordFile::Start::RunOn);
  if (appended != AppendResult::Written) {
    wait.reset();
    showMessage(viewer.console, name, appended == AppendResult::NotOpened ? FileNotFound : WriteError);
    return;
  }
  const auto opened = [&] {
    viewer.history.push(std::move(*entry));
    wait.reset();
  };
  if (const MessageId id =
          openAndShow(viewer, viewer.currentDir, Destination(viewer.bookmarkPath), "M", opened);
      id != Ok) {
    wait.reset();
    showMessage(viewer.console, name, id);
  }
}

}  // namespace viewer

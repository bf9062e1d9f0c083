/*
 * Connects the user-file functions to the viewer's hooks. Each closure that needs the open track
 * file or the services holds a shared pointer to the same UserFiles, so a track file opened by
 * loadSettings is the one writeTrackRecord later appends to.
 */
#include "viewer/userfiles/user_files.h"

#include <memory>

#include "viewer/userfiles/bookmark.h"
#include "viewer/userfiles/flag_file.h"
#include "viewer/userfiles/history_picker.h"
#include "viewer/userfiles/mark_block.h"
#include "viewer/userfiles/print_document.h"
#include "viewer/userfiles/settings_file.h"
#include "viewer/userfiles/settings_screen.h"
#include "viewer/userfiles/track_file.h"

namespace viewer {

void installUserFiles(Hooks& hooks, UserFileServices services) {
  // A print service given by the caller is kept; the default is filled in only when there is none.
  if (!services.print) {
    // std::function copies its closure, and the shared pointer makes each copy use the same
    // PrinterPipe. The command is asked for at each print.
    services.print = [printer = std::make_shared<platform::PrinterPipe>()](
                         std::string_view stream, const platform::StopRequest& stopRequested) {
      return printer->print(platform::printerCommand(), stream, stopRequested);
    };
  }
  auto files = std::make_shared<UserFiles>();
  files->services = std::move(services);

  hooks.loadSettings = [files](Viewer& v) { loadSettings(v, *files); };
  hooks.saveSettings = [files](Viewer& v) { saveSettings(v, *files); };
  hooks.writeTrackRecord = [files](Viewer& v, std::string_view event) {
    appendTrackRecord(v, *files, event);
  };
  hooks.linkActions["FLAG:"] = [files](Viewer& v, const std::string& text) { writeFlag(v, *files, text); };
  // This command and the history picker use no user-file state, so their closures hold none.
  hooks.commands[Command::SettingsScreen] = [](Viewer& v, int) { settingsScreen(v); };
  hooks.commands[Command::Bookmark] = [files](Viewer& v, int) { addBookmark(v, *files); };
  hooks.commands[Command::Print] = [files](Viewer& v, int) { printDocument(v, *files); };
  hooks.commands[Command::MarkBlock] = [files](Viewer& v, int) { markBlock(v, *files); };
  hooks.commands[Command::PickHistory] = [](Viewer& v, int) { pickHistory(v); };
}

}  // namespace viewer

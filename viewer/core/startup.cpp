#include "viewer/core/startup.h"

#include "platform/system/directory.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/navigation.h"
#include "viewer/core/open_document.h"
#include "viewer/core/page.h"

namespace viewer {

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

void startUp(Viewer& viewer, const std::string& name, const std::string& startDirectory) {
  // Before the settings are read: the modem's port is tested as the defaults name it.
  if (viewer.hooks.initModem) viewer.hooks.initModem(viewer);
  Document& document = viewer.currentDocument;
  document.statusOff = false;
  viewer.startDir = startDirectory;
  // Held from the start, because the settings and the glossary are read from the current
  // directory. A start directory whose name could not be learnt is still the process's own.
  if (auto start = platform::DirectoryHandle::open(startDirectory.empty() ? "." : startDirectory)) {
    viewer.currentDir = std::move(*start);
  }
  if (platform::isRemoteFileSystem(viewer.currentDir) == 1) {
    showMessage(viewer.console, viewer.startDir, RemoteDrive);
    viewer.startDir.clear();
    leaveProgram(viewer, 1);
  }
  viewer.clipPath = joinPath(viewer.startDir, "CLIP.TXT");
  viewer.flagPath = joinPath(viewer.startDir, "FLAG.TXT");
  viewer.trackPath = joinPath(viewer.startDir, "TRACK.TXT");
  viewer.configPath = joinPath(viewer.startDir, "CONFIG.ND");
  viewer.bookmarkPath = joinPath(viewer.startDir, "BOOKMARK.TXT");

  if (viewer.hooks.loadSettings) viewer.hooks.loadSettings(viewer);
  if (viewer.hooks.loadGlossary) viewer.hooks.loadGlossary(viewer);

  const auto showStart = [&viewer](std::string_view start) { showTextStart(viewer, start); };
  if (const MessageId id =
          openWatched(viewer, viewer.currentDir, name, DocKind::Text, viewer.hooks.buildEntryDocument, showStart);
      id != Ok) {
    showMessage(viewer.console, pathTail(name), id);
    leaveProgram(viewer, 1);
  }
  showDocument(viewer);
  if (viewer.hooks.writeTrackRecord) viewer.hooks.writeTrackRecord(viewer, "BOOT");
}

void leaveProgram(Viewer& viewer, int status) {
  // The user files are named by their full paths in the start directory, so no directory has to
  // be entered to write them.
  if (!viewer.startDir.empty() && viewer.hooks.saveSettings) viewer.hooks.saveSettings(viewer);
  Screen& screen = viewer.screen();
  screen.clearScreen();
  screen.setCursor(23, 0, CursorShape::Normal);
  throw ProgramExit{status};
}

int runViewer(Viewer& viewer, const std::string& name, const std::string& startDirectory) {
  try {
    startUp(viewer, name, startDirectory);
    // Asked to end from outside (SIGTERM, SIGHUP, SIGINT), the reader still leaves the way it
    // always does, so the settings are kept.
    leaveProgram(viewer, commandLoop(viewer) == LoopEnd::ExitConfirmed ? 0 : -1);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace viewer

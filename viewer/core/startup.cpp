#include "viewer/core/startup.h"

#include "platform/system/directory.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/open_document.h"
#include "viewer/core/page.h"

namespace viewer {

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

void startUp(Viewer& viewer, const std::string& name) {
  Document& document = viewer.currentDocument;
  document.statusOff = false;
  viewer.startDir = platform::currentDirectory();
  if (platform::isRemoteFileSystem(viewer.startDir) == 1) {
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

  if (const MessageId id = openDocument(document, name, DocKind::Text, viewer.hooks.buildEntryDocument);
      id != Ok) {
    showMessage(viewer.console, pathTail(name), id);
    leaveProgram(viewer, 1);
  }
  viewer.currentDir = viewer.startDir;
  showDocument(viewer, {}, NoLine, -1, -1, false);
  if (viewer.hooks.writeTrackRecord) viewer.hooks.writeTrackRecord(viewer, "BOOT");
}

void leaveProgram(Viewer& viewer, int status) {
  if (!viewer.startDir.empty()) {
    platform::changeDirectory(viewer.startDir);
    if (viewer.hooks.saveSettings) viewer.hooks.saveSettings(viewer);
  }
  Screen& screen = viewer.screen();
  screen.clearScreen();
  screen.setCursor(23, 0, CursorShape::Normal);
  throw ProgramExit{status};
}

int runViewer(Viewer& viewer, const std::string& name) {
  try {
    startUp(viewer, name);
    // Asked to end from outside (SIGTERM, SIGHUP, SIGINT), the reader still leaves the way it
    // always does, so the settings are kept.
    leaveProgram(viewer, commandLoop(viewer) == LoopEnd::ExitConfirmed ? 0 : -1);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace viewer

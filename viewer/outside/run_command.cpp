#include "viewer/outside/run_command.h"

#include <cerrno>
#include <cstdlib>

#include "platform/system/host_path.h"
#include "viewer/console/line_input.h"
#include "viewer/outside/command_line.h"

namespace viewer::outside {
namespace {

constexpr std::string_view PauseText = "Hit any key to continue -- ";

std::string_view withoutLeadingSpaces(std::string_view command) {
  const std::size_t start = command.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : command.substr(start);
}

// The screen goes to the command: a picture is taken off first, a page keeps its cursor for later.
void handScreenOver(Viewer& viewer, bool picture) {
  Screen& screen = viewer.screen();
  if (picture) {
    if (viewer.hooks.leavePictureMode) viewer.hooks.leavePictureMode(viewer);
  } else {
    screen.saveCursor();
  }
  screen.handOver();
}

// The screen comes back as it was: the page from the screen image, status row and highlight
// included, or the picture with its current hot spot.
void takeScreenBack(Viewer& viewer, bool picture) {
  Screen& screen = viewer.screen();
  screen.takeBack();
  if (picture) {
    if (viewer.hooks.showPictureAgain) viewer.hooks.showPictureAgain(viewer);
  } else {
    screen.restoreCursor();
    screen.refreshAll();
  }
}

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string startFailureLine(int error) {
  switch (error) {
    case ENOENT: return messageText(CantFindInterpreter) + "\n";
    case E2BIG: return "Environment block too large\n";
    case ENOEXEC: return "COMMAND.COM not executable\n";
    case ENOMEM: return "Not enough memory\n";
    default: return "Unknown error " + std::to_string(error) + "\n";
  }
}

void promptDosCommand(Viewer& viewer, platform::CommandRunner& runner) {
  std::string command;
  if (readLine(viewer.console, "", command, "DOS Command:") != key::Enter) return;
  runCommand(viewer, runner, command);
}

void runCommand(Viewer& viewer, platform::CommandRunner& runner, std::string_view command) {
  const std::string interpreter = runner.interpreter();
  const std::string_view rest = withoutLeadingSpaces(command);
  const Settings& settings = viewer.settings;
  const std::string line = commandLine(rest, {.overlayOn = settings.overlayOn,
                                              .overlayParameter = settings.overlayParameter,
                                              .startDir = viewer.startDir,
                                              .interpreter = interpreter});
  const bool picture = viewer.currentDocument.kind == DocKind::Picture;

  handScreenOver(viewer, picture);
  const platform::CommandRun run = runner.run(viewer.currentDir, interpreter, line);
  const bool started = run.status != platform::CouldNotStart;
  if (!started) viewer.screen().writeHandedOver(startFailureLine(run.startError));
  // An interactive interpreter was left by its own exit command: nothing more to read. Asked to
  // end meanwhile, the reader offers no pause that it would not wait for.
  if ((!rest.empty() || !started) && !viewer.keyboard().endRequested()) {
    viewer.screen().writeHandedOver(PauseText);
    viewer.keyboard().waitKeyHandedOver();
  }
  takeScreenBack(viewer, picture);
}

void editCurrentFile(Viewer& viewer, platform::CommandRunner& runner) {
  // The file as it is named on disk: a document set's name may differ from it in letter case and
  // in its backslashes, which an editor would take for a new file.
  const std::string path = platform::resolvePath(viewer.currentDir, viewer.currentDocument.path);
  const bool settingEmpty = viewer.settings.editor.empty();
  const std::string offered =
      settingEmpty ? defaultEditor(environmentValue("VISUAL").c_str(), environmentValue("EDITOR").c_str())
                   : viewer.settings.editor;
  std::string line;
  if (readLine(viewer.console, editorPreset(offered, path), line, "Editor:") != key::Enter) return;
  if (line.empty()) return;
  const std::string editor = editorOfLine(line, path);
  if (!(settingEmpty && editor == offered)) viewer.settings.editor = editor;
  runCommand(viewer, runner, line);
}

}  // namespace viewer::outside

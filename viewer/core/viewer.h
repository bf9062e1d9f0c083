// The reader's whole state, owned by one object and passed by reference, so that a test can build
// a fresh reader, feed it keys and read its screen.
#pragma once

#include <string>

#include "platform/system/directory_handle.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/text_mode.h"
#include "viewer/console/messages.h"
#include "viewer/core/document.h"
#include "viewer/core/history.h"
#include "viewer/core/hooks.h"
#include "viewer/core/settings.h"

namespace viewer {

// The cells painted in highlightAttr at the moment, so the next move can paint them back.
struct LinkHighlight {
  int row = -1;
  int firstColumn = -1;
  int lastColumn = -1;
};

// Leaving the program from anywhere: thrown by leaveProgram, caught where the program ends.
struct ProgramExit {
  int status;
};

struct Viewer {
  explicit Viewer(platform::Terminal& terminal) : console(terminal) {}

  Console console;
  Settings settings;
  Document currentDocument;
  LinkHighlight linkHighlight;
  std::string searchPattern;
  History history;

  // The directory the reader started in (its own files live there) and that of the document. The
  // reader never moves the process: every relative name is taken against currentDir.
  std::string startDir;
  platform::DirectoryHandle currentDir;
  std::string clipPath;
  std::string flagPath;
  std::string trackPath;
  std::string configPath;
  std::string bookmarkPath;
  int startVideoMode = platform::ColourTextMode;  // or MonochromeTextMode

  Hooks hooks;

  Screen& screen() { return console.screen; }
  const Screen& screen() const { return console.screen; }
  Keyboard& keyboard() { return console.keyboard; }
  const Delimiters& delimiters() const { return settings.delimiters; }
};

}  // namespace viewer

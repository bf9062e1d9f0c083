#include "viewer/userfiles/print_document.h"

#include <new>
#include <string>

namespace viewer {
namespace {

constexpr char FormFeed = 0x0C;

std::string printStream(const Document& document) {
  std::string stream = document.path + "\r\n\r\n";
  for (std::int32_t i = 0; i < document.lines.count(); ++i) stream += document.line(i).text;
  stream += FormFeed;
  return stream;
}

// Esc or Ctrl+C typed while the printer is fed stops the printing, as does an end request from
// outside; any other key means nothing then and is dropped.
bool printingStopped(Keyboard& keyboard) {
  while (keyboard.keyReady()) {
    const int code = keyboard.readKey();
    if (code == key::Escape || code == key::CtrlC) return true;
  }
  return keyboard.endRequested();
}

void reportFailure(Console& console, const platform::PrintOutcome& outcome) {
  using Result = platform::PrintOutcome::Result;
  if (outcome.result == Result::NotStarted) {
    showMessage(console, outcome.command + ": can't start the print command");
  } else if (!outcome.said.empty()) {
    showMessage(console, outcome.said);
  } else {
    showMessage(console, outcome.command + ": printing failed, status " + std::to_string(outcome.status));
  }
}

}  // namespace

void printDocument(Viewer& viewer, const UserFiles& files) {
  platform::PrintOutcome outcome;
  try {
    const PleaseWait wait(viewer.screen());
    outcome = files.services.print(printStream(viewer.currentDocument),
                                   [&viewer] { return printingStopped(viewer.keyboard()); });
  } catch (const std::bad_alloc&) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  using Result = platform::PrintOutcome::Result;
  // A stop is what the user or the end request asked for: nothing to report.
  if (outcome.result != Result::Printed && outcome.result != Result::Stopped) reportFailure(viewer.console, outcome);
}

}  // namespace viewer

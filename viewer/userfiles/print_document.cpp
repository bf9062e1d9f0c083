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
    outcome = files.services.print(printStream(viewer.currentDocument));
  } catch (const std::bad_alloc&) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  if (outcome.result != platform::PrintOutcome::Result::Printed) reportFailure(viewer.console, outcome);
}

}  // namespace viewer

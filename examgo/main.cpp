// examgo: starts the quiz engine as `examiner quest.dat qresult`, so that a document can offer a
// quiz through a DOS link whose command is just examgo. Takes no arguments; always ends with 0.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "examgo/launcher.h"
#include "platform/system/process.h"

int main() {
  try {
    const char* path = std::getenv("PATH");
    const char* comspec = std::getenv("COMSPEC");
    const char* shell = std::getenv("SHELL");
    platform::HostProcessRunner runner;
    examgo::launchExaminer(path ? std::optional<std::string_view>(path) : std::nullopt,
                           examgo::launcherInterpreter(comspec ? comspec : "", shell ? shell : ""),
                           runner);
  } catch (...) {
    // Nothing is reported: the reader takes the screen back either way.
  }
  return 0;
}

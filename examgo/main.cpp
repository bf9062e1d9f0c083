// examgo: starts the quiz engine as `examiner quest.dat qresult`, so that a document can offer a
// quiz through a DOS link whose command is just examgo. Takes no arguments but a lone --help or
// --version; always ends with 0.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "examgo/launcher.h"
#include "examgo/usage.h"
#include "platform/system/lone_option.h"
#include "platform/system/process.h"

int main(int argc, char** argv) {
  try {
    switch (platform::loneOption({argv + 1, argv + argc})) {
      case platform::LoneOption::Help:
        std::fwrite(examgo::LauncherUsage.data(), 1, examgo::LauncherUsage.size(), stdout);
        return 0;
      case platform::LoneOption::Version: std::fputs("examgo " PAGEWALK_VERSION "\n", stdout); return 0;
      case platform::LoneOption::None: break;
    }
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

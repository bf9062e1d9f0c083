/*
 * Connects start-up, links and keys to the functions that dial, run commands and edit. The
 * handlers capture shared pointers by value, so the modem state and the runner live as long as any
 * handler does.
 */
#include "viewer/outside/outside.h"

#include <string>

#include "viewer/outside/run_command.h"

namespace viewer {

std::shared_ptr<outside::Modem> installOutside(Hooks& hooks, std::shared_ptr<platform::CommandRunner> runner) {
  auto modem = std::make_shared<outside::Modem>();
  // Until this hook has run, modemAvailable is false and dialNumber reports a missing port.
  hooks.initModem = [modem](Viewer& viewer) { outside::initModem(viewer, *modem); };
  hooks.linkActions["TEL:"] = [modem](Viewer& viewer, const std::string& number) {
    outside::dialNumber(viewer, *modem, number);
  };
  hooks.linkActions["DOS"] = [runner](Viewer& viewer, const std::string& command) {
    outside::runCommand(viewer, *runner, command);
  };
  hooks.commands[Command::DosCommand] = [runner](Viewer& viewer, int) { outside::promptDosCommand(viewer, *runner); };
  hooks.commands[Command::Edit] = [runner](Viewer& viewer, int) { outside::editCurrentFile(viewer, *runner); };
  return modem;
}

}  // namespace viewer

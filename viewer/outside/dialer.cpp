#include "viewer/outside/dialer.h"

#include <optional>

#include "viewer/outside/dial_command.h"
#include "viewer/outside/modem_dialogue.h"

namespace viewer::outside {

namespace {

bool namesAPort(int comPort) { return comPort == 0 || comPort == 1; }

// The dialogue of one call on an open port; false when the modem could not be reset. The notice
// goes when the dialling is over or has failed.
bool call(Viewer& viewer, ModemLine line, const std::string& command, std::optional<PleaseWait>& notice) {
  if (resetModem(line) != ResetResult::Ok) return false;
  if (!sendModemCommand(line, command)) {
    notice.reset();
    return true;
  }
  line.clock.wait(DiallingTime);
  notice.reset();
  showMessage(viewer.console, messageText(PickUpHandset));
  sendModemCommand(line, "AT H0\r");
  return true;
}

}  // namespace

void initModem(const Viewer& viewer, Modem& modem) {
  const int comPort = viewer.settings.comPort;
  modem.modemAvailable = namesAPort(comPort) && platform::serialDeviceAvailable(modem.devices[comPort]);
}

void dialNumber(Viewer& viewer, Modem& modem, std::string_view number) {
  const Settings& settings = viewer.settings;
  if (!modem.modemAvailable || !namesAPort(settings.comPort)) {
    showMessage(viewer.console, "COM" + std::to_string(settings.comPort + 1), NoSuchPort);
    return;
  }
  const std::string dialled = dialledNumber(number, settings.areaCode);
  if (const auto refusal = dialRefusal(dialled)) {
    showMessage(viewer.console, *refusal);
    return;
  }

  std::optional<PleaseWait> notice(std::in_place, viewer.screen());
  // A port that no longer opens is a modem that cannot be reset.
  std::optional<platform::SerialPort> port = platform::SerialPort::open(modem.devices[settings.comPort]);
  if (!port || !call(viewer, ModemLine{*port, *modem.clock, modem.echoWait}, dialCommand(settings.dialMethod, dialled), notice)) {
    notice.reset();
    showMessage(viewer.console, messageText(CantResetModem));
  }
}

}  // namespace viewer::outside

// Telephone links: a Hayes modem on COM1 or COM2 dials the number as a voice call, the user is
// told to pick up the handset, and the modem goes back on hook so the call stays on the telephone.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/system/clock.h"
#include "platform/system/serial_port.h"
#include "viewer/core/viewer.h"
#include "viewer/outside/modem_dialogue.h"

namespace viewer::outside {

struct Modem {
  // The devices of COM1 and COM2.
  std::array<std::string, 2> devices{platform::serialDevice(0), platform::serialDevice(1)};
  std::shared_ptr<platform::Clock> clock = std::make_shared<platform::MonotonicClock>();
  // The echo wait of every command, in hundredths.
  int echoWait = EchoWait;
  // Learnt once at start-up, for the port the settings name then.
  bool modemAvailable = false;
};

// Whether the port that the settings name (COM1 before the settings are read) is there.
void initModem(const Viewer& viewer, Modem& modem);

// One call, from the modem's reset to its hang-up, on the port the settings name. Every outcome
// is shown to the user; the port is open only for the call.
void dialNumber(Viewer& viewer, Modem& modem, std::string_view number);

}  // namespace viewer::outside

// The Hayes dialogue over a serial port: each command after a second of silence, each of its
// characters sent only once the modem has echoed the one before.
#pragma once

#include <string_view>

#include "platform/system/clock.h"
#include "platform/system/serial_port.h"

namespace viewer::outside {

// Timings, in hundredths of a second.
inline constexpr int SilenceBeforeCommand = 100;
inline constexpr int EchoWait = 12;
// How long one character of the modem's answer may keep us waiting: a modem that has said nothing
// for that long has finished saying it.
inline constexpr int AnswerCharacterWait = 100;
inline constexpr int AnswerCharacters = 5;
inline constexpr int DiallingTime = 300;

struct ModemLine {
  platform::SerialLine& port;
  platform::Clock& clock;
  // How long an echo may take; tests that play the modem on a busy machine allow it longer.
  int echoWait = EchoWait;
};

// Sends text a character at a time; false as soon as a character is not echoed within echoWait,
// is answered by a different one, or the port has gone.
bool sendModemCommand(ModemLine& line, std::string_view text);

enum class ResetResult { Ok, NotEchoed, NoNumericOk };

// Asks for numeric result codes and waits for the modem's 0 (OK) among the first characters of
// its answer; then sends "AT\r", whatever becomes of it.
ResetResult resetModem(ModemLine& line);

}  // namespace viewer::outside

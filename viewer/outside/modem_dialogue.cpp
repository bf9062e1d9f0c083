#include "viewer/outside/modem_dialogue.h"

#include <cstdint>

namespace viewer::outside {

namespace {

// A seven-bit line may deliver the parity bit too: only the low seven bits tell the character.
bool sameCharacter(std::uint8_t received, char sent) {
  return (received & 0x7F) == (static_cast<unsigned char>(sent) & 0x7F);
}

}  // namespace

bool sendModemCommand(ModemLine& line, std::string_view text) {
  if (line.port.lost()) return false;
  line.clock.wait(SilenceBeforeCommand);
  // What arrived before the command (the end of the last answer, line noise) is no echo of it.
  line.port.discardInput();
  for (const char character : text) {
    if (!line.port.send(static_cast<std::uint8_t>(character), line.echoWait)) return false;
    const auto echo = line.port.receive(line.echoWait);
    if (!echo || !sameCharacter(*echo, character)) return false;
  }
  return true;
}

ResetResult resetModem(ModemLine& line) {
  if (!sendModemCommand(line, "AT V0\r")) return ResetResult::NotEchoed;
  for (int i = 0; i < AnswerCharacters; ++i) {
    const auto answer = line.port.receive(AnswerCharacterWait);
    if (!answer) break;
    if (sameCharacter(*answer, '0')) {
      sendModemCommand(line, "AT\r");
      return ResetResult::Ok;
    }
  }
  return ResetResult::NoNumericOk;
}

}  // namespace viewer::outside

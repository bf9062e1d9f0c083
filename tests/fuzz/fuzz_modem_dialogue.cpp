// Any bytes as what a modem says back to the Hayes dialogue of one call (the reset, the dial
// command, the hang-up), over a fake line with a fake clock, so that nothing waits: the dialogue
// sends a character only once the one before was echoed, takes the reset only from a 0 among the
// first characters of the answer, and ends within a bounded number of reads and seconds whatever
// is said or left unsaid.
//   byte 0: bit 0, the line is lost once the replies run out (else it only falls silent); the rest
//   is the replies, one byte for each read of the line.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/canary.h"
#include "tests/outside/fake_clock.h"
#include "viewer/outside/dial_command.h"
#include "viewer/outside/modem_dialogue.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// A seven-bit line may deliver the parity bit too.
bool sameCharacter(char a, char b) { return ((a ^ b) & 0x7F) == 0; }

class PlayedLine final : public platform::SerialLine {
 public:
  PlayedLine(std::string_view replies, bool lostAtEnd, platform::Clock& clock)
      : replies_(replies), lostAtEnd_(lostAtEnd), clock_(clock) {}

  bool send(std::uint8_t byte, int) override {
    // Within a command (no silence since), a character goes only once the last one was echoed.
    require(!awaitingEcho_ || clock_.hundredths() != sentAt_);
    if (lost()) return false;
    sent += static_cast<char>(byte);
    awaitingEcho_ = true;
    sentAt_ = clock_.hundredths();
    return true;
  }
  std::optional<std::uint8_t> receive(int timeout) override {
    ++reads;
    if (at_ == replies_.size()) {
      clock_.wait(timeout);
      return std::nullopt;
    }
    received += replies_[at_];
    if (awaitingEcho_ && sameCharacter(replies_[at_], sent.back())) awaitingEcho_ = false;
    return static_cast<std::uint8_t>(replies_[at_++]);
  }
  // What the modem says is played as the replies to the dialogue; nothing arrives unasked.
  void discardInput() override {}
  bool lost() const override { return lostAtEnd_ && at_ == replies_.size(); }

  std::string sent;
  std::string received;
  std::size_t reads = 0;

 private:
  std::string_view replies_;
  bool lostAtEnd_;
  platform::Clock& clock_;
  std::size_t at_ = 0;
  bool awaitingEcho_ = false;
  std::int64_t sentAt_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view replies(reinterpret_cast<const char*>(data) + 1, size - 1);
  testing_support::FakeClock clock;
  PlayedLine port(replies, (data[0] & 1) != 0, clock);
  viewer::outside::ModemLine line{port, clock};

  const viewer::outside::ResetResult reset = viewer::outside::resetModem(line);
  const std::string_view resetCommand = "AT V0\r";
  require(std::string_view(port.sent).substr(0, resetCommand.size()) == resetCommand.substr(0, port.sent.size()));
  if (reset == viewer::outside::ResetResult::Ok) {
    require(port.received.size() > resetCommand.size());
    for (std::size_t i = 0; i < resetCommand.size(); ++i) require(sameCharacter(port.received[i], resetCommand[i]));
    const std::string_view answer = std::string_view(port.received).substr(resetCommand.size());
    require(answer.size() <= viewer::outside::AnswerCharacters + 3);
    FUZZ_CANARY(port.received.size() == 11 && port.received[10] == '\xb0' && port.received[6] == '\r',
                "a reset answered with CR, three more and a 0 with its parity bit set");
    const std::string command = viewer::outside::dialCommand('T', "5551234");
    if (viewer::outside::sendModemCommand(line, command)) {
      require(port.sent.size() >= command.size() && port.sent.substr(port.sent.size() - command.size()) == command);
      viewer::outside::sendModemCommand(line, "AT H0\r");
    }
  }
  // Each read takes a reply or waits a bounded time: a silent or lost line ends the call.
  require(port.reads <= replies.size() + viewer::outside::AnswerCharacters + 4);
  require(clock.hundredths() <= 4 * viewer::outside::SilenceBeforeCommand + 16 * viewer::outside::AnswerCharacterWait);
  return 0;
}

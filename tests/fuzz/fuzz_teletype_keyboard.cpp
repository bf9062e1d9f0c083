// Any bytes typed at the quiz, arriving in reads of any size with pauses between some of them, as
// UTF-8 or as CP437: the keys hold every byte typed, in order, except the line feed of a CR LF
// pair; a line read holds at most the characters asked for; and Ctrl+C or the end of the input
// ends every wait.
//   byte 0: bit 0 UTF-8; bits 1-7 the size of a read, 1 to 128; byte 1: the length of a line read,
//   0 to 255 (each read after a byte with bit 7 clear comes after a pause).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/terminal/key_codes.h"
#include "platform/terminal/teletype.h"
#include "platform/terminal/teletype_keyboard.h"
#include "tests/fuzz/canary.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Plays the input in reads of piece bytes, an empty read (nothing came in time) before those that
// follow a byte below 80h.
platform::TypedBytes typedFrom(std::string_view input, std::size_t piece) {
  return [input, piece, at = std::size_t{0}, paused = false](int) mutable -> std::optional<std::string> {
    if (at >= input.size()) return std::nullopt;
    if (!paused && at > 0 && static_cast<unsigned char>(input[at - 1]) < 0x80) {
      paused = true;
      return std::string();
    }
    paused = false;
    const std::string bytes(input.substr(at, piece));
    at += bytes.size();
    return bytes;
  };
}

// The echo of a line read: only counted.
class CountingEcho final : public platform::Teletype {
 public:
  void putCharacter(std::uint8_t) override { ++characters; }
  void clearScreen() override {}
  void moveCursor(int, int) override {}
  bool waitAnyKey() override { return false; }
  std::optional<std::string> readLine(std::size_t) override { return std::nullopt; }
  std::size_t characters = 0;
};

// Follows the keys through the input: each key is the bytes that come next, but that a line feed
// right after a key that starts with a carriage return belongs to that Enter and is no key.
class KeyTrail {
 public:
  explicit KeyTrail(std::string_view input) : input_(input) {}
  void take(const std::string& key) {
    skipPairedLineFeed();
    require(input_.substr(at_, key.size()) == key);
    at_ += key.size();
    afterCarriageReturn_ = key.front() == '\r';
  }
  bool wholeInput() {
    skipPairedLineFeed();
    return at_ == input_.size();
  }

 private:
  void skipPairedLineFeed() {
    if (afterCarriageReturn_ && at_ < input_.size() && input_[at_] == '\n') ++at_;
    afterCarriageReturn_ = false;
  }
  std::string_view input_;
  std::size_t at_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const std::size_t piece = 1 + (data[0] >> 1);
  const std::size_t lineLength = data[1];
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);

  platform::TeletypeKeyboard keys(typedFrom(input, piece), utf8);
  KeyTrail trail(input);
  for (auto key = keys.nextKey(); key; key = keys.nextKey()) {
    require(!key->empty());
    trail.take(*key);
  }
  require(trail.wholeInput());

  platform::TeletypeKeyboard lines(typedFrom(input, piece), utf8);
  CountingEcho echo;
  std::size_t read = 0;
  for (auto line = lines.readLine(lineLength, echo); line; line = lines.readLine(lineLength, echo)) {
    require(line->size() <= lineLength);
    require(++read <= input.size());
    FUZZ_CANARY(utf8 && lineLength == 3 && *line == "\x81\x94\xe1", "the line ü ö ß typed as UTF-8");
  }
  require(platform::typedTextToCp437(input).size() <= input.size());
  return 0;
}

#include "platform/terminal/teletype_keyboard.h"

#include <cstdint>
#include <utility>

#include "platform/terminal/cp437.h"
#include "platform/terminal/teletype.h"

namespace platform {
namespace {

constexpr unsigned char CtrlC = 0x03;
constexpr unsigned char Backspace = 0x08;
constexpr unsigned char Escape = 0x1B;
constexpr unsigned char Delete = 0x7F;
// How long the rest of a key's bytes may take to arrive after its first.
constexpr int SequenceWaitMs = 30;

bool isCarriageReturnOrLineFeed(unsigned char byte) { return byte == '\r' || byte == '\n'; }

void echoText(Teletype& echo, std::string_view text) {
  for (char c : text) echo.putCharacter(static_cast<std::uint8_t>(c));
}

}  // namespace

TeletypeKeyboard::TeletypeKeyboard(TypedBytes typed, bool utf8)
    : typed_(std::move(typed)), utf8_(utf8) {}

std::optional<unsigned char> TeletypeKeyboard::peek(int timeoutMs) {
  while (position_ == pending_.size()) {
    std::optional<std::string> more = typed_(timeoutMs);
    if (!more || (more->empty() && timeoutMs >= 0)) return std::nullopt;
    pending_ = std::move(*more);
    position_ = 0;
  }
  return static_cast<unsigned char>(pending_[position_]);
}

void TeletypeKeyboard::takeInto(std::string& key) { key += pending_[position_++]; }

// CSI sequences run to their final byte, SS3 ones take one byte; Esc with a printable character
// is that key pressed with Alt. An Esc with nothing after it in time is the Esc key itself.
void TeletypeKeyboard::takeEscapeSequence(std::string& key) {
  const std::optional<unsigned char> second = peek(SequenceWaitMs);
  if (!second || *second < 0x20 || *second >= Delete) return;
  takeInto(key);
  if (*second == '[') {
    for (auto byte = peek(SequenceWaitMs); byte && *byte >= 0x20 && *byte < Delete;
         byte = peek(SequenceWaitMs)) {
      takeInto(key);
      if (*byte >= 0x40) return;  // the final byte; parameters and intermediates lie below it
    }
  } else if (*second == 'O') {
    const std::optional<unsigned char> last = peek(SequenceWaitMs);
    if (last && *last >= 0x20 && *last < Delete) takeInto(key);
  }
}

void TeletypeKeyboard::takeUtf8Continuation(std::string& key) {
  const auto lead = static_cast<unsigned char>(key.front());
  for (int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1; more > 0; --more) {
    const std::optional<unsigned char> byte = peek(SequenceWaitMs);
    if (!byte || (*byte & 0xC0) != 0x80) return;
    takeInto(key);
  }
}

std::optional<std::string> TeletypeKeyboard::nextKey() {
  std::optional<unsigned char> first = peek(-1);
  // The line feed of a CR LF pair (a file or a paste) belongs to the Enter before it, even when
  // it arrives later.
  if (first == '\n' && afterCarriageReturn_) {
    ++position_;
    first = peek(-1);
  }
  afterCarriageReturn_ = first == '\r';
  if (!first) return std::nullopt;
  std::string key;
  takeInto(key);
  if (*first == Escape) {
    takeEscapeSequence(key);
  } else if (*first == 0) {
    if (peek(SequenceWaitMs)) takeInto(key);
  } else if (utf8_ && *first >= 0xC0 && *first < 0xF8) {
    takeUtf8Continuation(key);
  }
  return key;
}

bool TeletypeKeyboard::waitAnyKey(Teletype& echo) {
  const std::optional<std::string> key = nextKey();
  if (!key) return false;
  if (key->front() == static_cast<char>(CtrlC)) {
    echoText(echo, "^C");
    return false;
  }
  return true;
}

void TeletypeKeyboard::editLine(std::string& line, const std::string& key, std::size_t maxLength,
                                Teletype& echo) const {
  const auto first = static_cast<unsigned char>(key.front());
  if (first == Backspace || first == Delete) {
    if (line.empty()) return;
    line.pop_back();
    echoText(echo, "\b \b");
    return;
  }
  // Escape sequences, extended keys and every other control key have no use in the line.
  if (first < 0x20) return;
  for (char c : utf8_ ? typedTextToCp437(key) : key) {
    if (line.size() == maxLength) return;
    line += c;
    echo.putCharacter(static_cast<std::uint8_t>(c));
  }
}

std::optional<std::string> TeletypeKeyboard::readLine(std::size_t maxLength, Teletype& echo) {
  std::string line;
  bool anyKey = false;
  for (;;) {
    const std::optional<std::string> key = nextKey();
    if (!key) {
      if (!anyKey) return std::nullopt;
      break;
    }
    anyKey = true;
    const auto first = static_cast<unsigned char>(key->front());
    if (isCarriageReturnOrLineFeed(first)) break;
    if (first == CtrlC) {
      echoText(echo, "^C");
      return std::nullopt;
    }
    editLine(line, *key, maxLength, echo);
  }
  echoText(echo, "\r\n");
  return line;
}

std::string typedTextToCp437(std::string_view typed) {
  std::string out;
  for (std::size_t i = 0; i < typed.size();) {
    const auto lead = static_cast<std::uint8_t>(typed[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    }
    bool valid = length > 0 && i + length <= typed.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(typed[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += typed[i];
      ++i;
      continue;
    }
    if (length == 1) {
      out += static_cast<char>(code);
    } else {
      const int byte = unicodeToCp437(code);
      out += byte >= 0 ? static_cast<char>(byte) : '?';
    }
    i += length;
  }
  return out;
}

}  // namespace platform

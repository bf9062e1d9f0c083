// Text from outside (bytes of a file, a file name, an argument) made safe to print on a terminal
// in a message: every byte but printable ASCII is written as \xNN, so no control sequence in it
// (an OSC that sets the window title or the clipboard, a CSI, an 8-bit C1 code such as 9Bh) ever
// reaches the terminal. Bytes A0h-FFh, CP437 letters in a DOS document set, are escaped as well:
// 80h-9Fh, CP437 letters too, must be, and plain ASCII reads the same in every locale.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline std::string escapedText(std::string_view text) {
  constexpr char Hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += "\\x";
      shown += Hex[byte >> 4];
      shown += Hex[byte & 0x0F];
    }
  }
  return shown;
}

}  // namespace platform

/*
 * Finds the CP437 byte of a Unicode character by searching the table, and reduces a CP437 byte to
 * ASCII, with arrows and box lines given lookalikes.
 */
#include "platform/terminal/cp437.h"

namespace platform {

int unicodeToCp437(char32_t u) {
  if (u == 0x20) return 0x20;
  // Starting at 1 keeps byte 0 from being an answer; the lowest matching byte wins.
  for (int byte = 1; byte < 256; ++byte) {
    if (cp437ToUnicode[byte] == u) return byte;
  }
  return -1;
}

char cp437ToAscii(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  switch (byte) {
    case 0x18: case 0x1E: return '^';
    case 0x19: case 0x1F: return 'v';
    case 0x1A: case 0x10: return '>';
    case 0x1B: case 0x11: return '<';
    case 0xB3: case 0xBA: return '|';
    case 0xC4: case 0xCD: return '-';
    case 0xDA: case 0xBF: case 0xC0: case 0xD9: case 0xC9: case 0xBB: case 0xC8: case 0xBC:
      return '+';
    default: break;
  }
  return byte == 0 || byte == 0xFF ? ' ' : '?';
}

}  // namespace platform

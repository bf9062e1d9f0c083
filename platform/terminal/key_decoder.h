// Terminal keys to PC key codes. Curses decodes the escape sequences (with its Esc timeout); this
// teaches it the sequences that xterm, tmux, rxvt and the Linux console send where the terminal
// entry lacks them, finds the modified keys by their database names (their curses numbers change
// with TERM), and turns curses' answers into the codes of key_codes.h.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace platform {

class KeyDecoder {
 public:
  // Registers the sequences with curses; call once curses has started, with keypad on.
  KeyDecoder();

  // The code for a curses function key, nullopt for a key the PC keyboard does not have.
  std::optional<int> functionKey(int cursesKey) const;
  // The code for a typed character (a Unicode code point): ASCII as itself, others as their
  // CP437 byte; nullopt for NUL and for characters the code page lacks.
  static std::optional<int> character(char32_t typed);

 private:
  std::vector<std::pair<int, int>> extended_;  // curses key number, key code
};

}  // namespace platform

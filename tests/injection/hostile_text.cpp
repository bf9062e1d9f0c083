/*
 * Supplies the attack strings and checks what an emulator's screen made of them. A test feeds
 * bytes to a program or emulator, turns the same bytes into the expected characters through the
 * CP437 table, and compares these with the cells. The strict comparison follows the glyphs cell by
 * cell from a given place, while the loose one only asks that each cell hold some character of
 * that table. Both read the screen through row() and put a dump of it in the failure message.
 */
#include "tests/injection/hostile_text.h"

#include "platform/terminal/cp437.h"

namespace injection {

const std::vector<HostileSequence>& hostileSequences() {
  // The list is built once and lives to the end of the program, so callers may keep the reference.
  // The unterminated sequence stands last, so that in the joined text only the lone ESC follows it
  // and no other attack can close it.
  static const std::vector<HostileSequence> sequences = {
      {"OSC 0 title", "\033]0;owned\007"},
      {"OSC 2 title", "\033]2;owned\033\\"},
      {"OSC 8 hyperlink", "\033]8;;http://evil.example/\033\\click\033]8;;\033\\"},
      {"OSC 52 clipboard", "\033]52;c;cm0gLXJmIH4=\007"},
      {"DCS request", "\033P$qm\033\\"},
      {"APC", "\033_Ga=q,i=1;AAAA\033\\"},
      {"CSI 21 t", "\033[21t"},
      {"CSI c", "\033[c"},
      {"C1 raw", "\x9d" "0;owned\x9c\x9b" "6n\x90$qm\x9c"},
      {"C1 as UTF-8", "\xc2\x9d" "0;owned\xc2\x9c\xc2\x9b" "6n\xc2\x90$qm\xc2\x9c"},
      {"unterminated OSC", "\033]0;owned"},
  };
  return sequences;
}

std::string allHostileSequences() {
  std::string text;
  for (const HostileSequence& s : hostileSequences()) text += s.bytes;
  return text + "\033";
}

std::string allBytes() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap to 0 before reaching 256.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

std::u32string glyphsOf(std::string_view bytes) {
  std::u32string glyphs;
  // The cast keeps bytes from 80h up from becoming negative indexes where char is signed. A C1
  // code in UTF-8 becomes two glyphs: C2h 9Bh gives U+252C and U+00A2.
  for (const char c : bytes) glyphs += platform::cp437ToUnicode[static_cast<unsigned char>(c)];
  return glyphs;
}

testing::AssertionResult showsGlyphs(const TerminalEmulator& emulator, int row, int column,
                                     std::u32string_view glyphs) {
  for (std::size_t i = 0; i < glyphs.size(); ++i, ++column) {
    // Wrapping happens just before a cell is read. From row 0, column 0, glyph 79 is checked at
    // column 79 and glyph 80 at row 1, column 0.
    if (column == 80) {
      column = 0;
      ++row;
    }
    // Below the last row 0 stands in for the cell, so the screen is not read out of range.
    const char32_t shown = row < 25 ? emulator.row(row)[static_cast<std::size_t>(column)] : 0;
    if (shown != glyphs[i]) {
      return testing::AssertionFailure() << "glyph " << i << " at row " << row << ", column " << column
                                         << " is U+" << std::hex << static_cast<unsigned>(shown)
                                         << ", not U+" << static_cast<unsigned>(glyphs[i]) << std::dec
                                         << "; the screen:\n" << emulator.dump();
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult showsOnlyGlyphs(const TerminalEmulator& emulator) {
  // Blank cells pass too, because row() returns them as spaces and 20h is among the bytes.
  const std::u32string glyphs = glyphsOf(allBytes());
  for (int row = 0; row < 25; ++row) {
    const std::u32string cells = emulator.row(row);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (glyphs.find(cells[column]) == std::u32string::npos) {
        return testing::AssertionFailure() << "row " << row << ", column " << column << " holds U+"
                                           << std::hex << static_cast<unsigned>(cells[column])
                                           << std::dec << "; the screen:\n" << emulator.dump();
      }
    }
  }
  return testing::AssertionSuccess();
}

std::string hostileTyping() {
  // The literal is also split before "cd" and "ef", whose letters are hex digits and would extend
  // the escape before them.
  return "ab\xc2\x9b" "6n\xc2\x9d" "0;owned\xc2\x9c\x9b" "cd\x01\x02\x07\x0b\x0c\x0e\x1c\x1d\x1e\x1f" "ef";
}

}  // namespace injection

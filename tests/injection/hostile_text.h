// Outside text that tries to reach past the screen: every byte, and the escape sequences that set
// a title, write the clipboard, make a hyperlink, start a device or application string, or ask the
// terminal to answer; and the glyphs a person must see for such bytes instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/injection/terminal_emulator.h"

namespace injection {

struct HostileSequence {
  std::string name;
  std::string bytes;
};

// Each attack on its own, named for failure messages.
const std::vector<HostileSequence>& hostileSequences();
// All of them one after the other, ending with a lone ESC.
std::string allHostileSequences();
// The bytes 00h to FFh in order.
std::string allBytes();

// What the screen shows for CP437 bytes: each byte's PC glyph.
std::u32string glyphsOf(std::string_view bytes);

// Whether the screen shows these glyphs from row, column on, going on at the start of the next row
// after column 80; a failure tells the first cell that differs and shows the screen.
testing::AssertionResult showsGlyphs(const TerminalEmulator& emulator, int row, int column,
                                     std::u32string_view glyphs);

// Whether every cell of the screen holds a CP437 glyph (or is blank), so that no byte reached the
// terminal as something else: a replacement character, a C1 control, a half-read sequence.
testing::AssertionResult showsOnlyGlyphs(const TerminalEmulator& emulator);

// Keys a person could type that are not commands of a prompt: control bytes but Esc, Enter,
// Backspace, Tab, Ctrl+C, Ctrl+S and Ctrl+Z, C1 codes as UTF-8 and one raw, and a few letters.
std::string hostileTyping();

}  // namespace injection

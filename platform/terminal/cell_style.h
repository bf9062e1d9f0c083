// How one PC attribute byte looks on a terminal: the curses colours and video attributes of a cell,
// in colour (mode 3) or monochrome (mode 7). Pure, so the rules are tested without a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// What bit 7 of an attribute does. The PC blinks such cells; many terminals ignore the blink
// attribute, so by default the program flips them itself while it waits for a key.
enum class BlinkStyle { Program, Terminal, BrightBackground, None };

// "program", "terminal", "bright" or "none".
std::optional<BlinkStyle> blinkStyleFromName(std::string_view name);

struct StyleRules {
  bool monochrome = false;
  int colours = 8;  // the terminal's colour count; 16 or more gives the bright colours directly
  BlinkStyle blink = BlinkStyle::Program;
};

struct CellStyle {
  int foreground = -1;  // curses colour number, -1 in monochrome
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;  // the terminal's own blink
  bool blank = false;  // draw a space: the dark phase of a blinking cell, or an invisible attribute
  bool operator==(const CellStyle&) const = default;
};

// The curses colour of a PC colour 0-15 (PC numbers are BGR, curses ones RGB); colours 8-15 need
// a terminal of 16 colours or more.
int cursesColour(int pcColour);

// blinkDark: the program's blink is in its dark phase.
CellStyle cellStyle(std::uint8_t attribute, const StyleRules& rules, bool blinkDark);

}  // namespace platform

// The start-up display test that stands in for the BIOS video mode: a terminal of at least 80 x 25
// on the standard input and output gives mode 3 (colour) or 7 (monochrome); anything else is refused
// with a reason the program can print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/text_mode.h"

namespace platform {

// What start-up finds out about its display.
struct DisplayFacts {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  std::string term;           // the TERM variable
  std::string terminalType;   // the terminal database entry found for it, empty when none
  int columns = 0;
  int rows = 0;
  int colours = 0;            // -1 or 0 when the entry has no colours
  std::string noColor;        // the NO_COLOR variable
};

struct VideoMode {
  int mode = NoTextMode;      // ColourTextMode, MonochromeTextMode, or NoTextMode when refused
  std::string terminalType;   // the entry to open curses with
  std::string refusal;        // why the display was refused
};

VideoMode decideVideoMode(const DisplayFacts& facts);

// The entries tried for a TERM, best first. A "-direct" entry numbers its colours as RGB values,
// which the 16 PC colours cannot use, so its indexed relatives come first.
std::vector<std::string> terminalTypeCandidates(std::string_view term);

// Reads the facts from the standard input and output, the environment and the terminal database.
DisplayFacts gatherDisplayFacts();

inline VideoMode checkVideoMode() { return decideVideoMode(gatherDisplayFacts()); }

// Rings the bell when the output is a terminal and writes "program: refusal" to the standard error.
void reportRefusal(const VideoMode& mode, std::string_view program);

}  // namespace platform

// Printing quiz text with its escapes. On screen the escapes and the two control sequences that the
// quiz uses (clear the screen, move the cursor) are carried out by the program itself, and every
// other byte is shown as a character, so no sequence from a question file reaches the terminal. In
// the results file the escapes become bytes and nothing else is interpreted.
//
// Escapes: ESC "[" or "\#[" begins a control sequence; two backslashes and decimal digits stand for
// the character of that code (low 8 bits); any other backslash is itself. A control sequence takes
// up to two parameters separated by ";" (each 1 when absent) and a final character: "J" with 2
// clears the screen, "H" moves the cursor to row, column; any other sequence shows only its final
// character. In the file "\#" is ESC.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/teletype.h"

namespace examiner {

// Writes text on the teletype, carrying out its escapes and control sequences.
void printText(platform::Teletype& screen, std::string_view text);

// The bytes that text stands for in the results file.
std::string fileText(std::string_view text);

// Moves the cursor by printing ESC "[" row ";" column "H"; row and column counted from 1.
void moveCursor(platform::Teletype& screen, int row, int column);

// Clears the screen as printing ESC "[2J" does.
void clearScreen(platform::Teletype& screen);

}  // namespace examiner

/*
 * Turns the text of a pane, with its escape sequences, into a grid of styled cells and answers
 * questions about it. parseCapture walks the bytes once, holding a current style, a character-set
 * flag and a cell position; SGR sequences go through sgrParameters and applySgr to change the
 * style, and printable characters are stored with the style in force. The plain rows are built
 * from the finished grid, and the search and dump methods read those rows.
 */
#include "tests/e2e/harness/pane_screen.h"

#include <algorithm>

namespace e2e {
namespace {

// Splits on semicolons, and the last value is pushed after the loop, so "1;31" gives {1, 31}. An
// empty text gives {0}, which makes a bare ESC [ m a reset; an empty field between semicolons is 0
// too.
std::vector<int> sgrParameters(std::string_view text) {
  std::vector<int> values;
  int value = 0;
  bool inSub = false;  // colon sub-parameters (4:3 and the like) count as their first part
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (!inSub) value = value * 10 + (c - '0');
    } else if (c == ';') {
      values.push_back(value);
      value = 0;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    }
  }
  values.push_back(value);
  return values;
}

// Reads an extended colour (5;n or 2;r;g;b) starting after the 38 or 48 at index i.
int extendedColour(const std::vector<int>& values, std::size_t& i) {
  // The size checks come before the values are read, so a sequence cut short falls through to the
  // default colour.
  if (i + 1 < values.size() && values[i + 1] == 5 && i + 2 < values.size()) {
    // Leaves i on the last value used, so that the loop in applySgr goes on with the next
    // attribute and does not take a colour number for one.
    i += 2;
    return values[i];
  }
  if (i + 1 < values.size() && values[i + 1] == 2 && i + 4 < values.size()) {
    // For 2;255;128;0 this is 0x1000000 + 0xFF8000 = 0x1FF8000; the added Rgb keeps even black
    // apart from palette entry 0.
    const int colour = Rgb + (values[i + 2] << 16) + (values[i + 3] << 8) + values[i + 4];
    i += 4;
    return colour;
  }
  return DefaultColour;
}

// Values act in order on the style already in force: 0;1;31 first clears it, then leaves bold with
// foreground 1. Codes without a branch change nothing. The index is passed on to extendedColour
// because 38 and 48 use up the values after them.
void applySgr(const std::vector<int>& values, Style& style) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) style = Style{};
    else if (v == 1) style.bold = true;
    else if (v == 2) style.dim = true;
    else if (v == 3) style.italic = true;
    else if (v == 4) style.underline = true;
    else if (v == 5 || v == 6) style.blink = true;
    else if (v == 7) style.reverse = true;
    else if (v == 8) style.hidden = true;
    else if (v == 9) style.strike = true;
    else if (v == 21 || v == 24) style.underline = false;
    else if (v == 22) style.bold = style.dim = false;
    else if (v == 23) style.italic = false;
    else if (v == 25) style.blink = false;
    else if (v == 27) style.reverse = false;
    else if (v == 28) style.hidden = false;
    else if (v == 29) style.strike = false;
    else if (v >= 30 && v <= 37) style.foreground = v - 30;
    else if (v == 38) style.foreground = extendedColour(values, i);
    else if (v == 39) style.foreground = DefaultColour;
    else if (v >= 40 && v <= 47) style.background = v - 40;
    else if (v == 48) style.background = extendedColour(values, i);
    else if (v == 49) style.background = DefaultColour;
    else if (v >= 90 && v <= 97) style.foreground = v - 90 + 8;
    else if (v >= 100 && v <= 107) style.background = v - 100 + 8;
  }
}

// What tmux shows for a character of the line-drawing set (SO, or ESC ( 0), as Unicode.
std::string lineDrawing(char c) {
  // Characters outside the set, such as a space, stand for themselves.
  switch (c) {
    case '+': return "→";  case ',': return "←";  case '-': return "↑";
    case '.': return "↓";  case '0': return "▮";  case '`': return "◆";
    case 'a': return "▒";  case 'f': return "°";  case 'g': return "±";
    case 'h': return "▒";  case 'j': return "┘";  case 'k': return "┐";
    case 'l': return "┌";  case 'm': return "└";  case 'n': return "┼";
    case 'o': return "⎺";  case 'p': return "⎻";  case 'q': return "─";
    case 'r': return "⎼";  case 's': return "⎽";  case 't': return "├";
    case 'u': return "┤";  case 'v': return "┴";  case 'w': return "┬";
    case 'x': return "│";  case 'y': return "≤";  case 'z': return "≥";
    case '{': return "π";  case '|': return "≠";  case '}': return "£";
    case '~': return "·";
    default: return std::string(1, c);
  }
}

// Reads the length from the high bits of the first byte: 0xE2 matches the 0xE0 pattern and gives
// 3. A byte that cannot start a character counts as 1, so the parser still moves forward.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// Works on a copy, so the stored row keeps its full width. An index out of range throws, since
// row() uses at().
std::string PaneScreen::trimmedRow(int index) const {
  std::string text = row(index);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Looks at each row by itself, so text that runs on from one row into the next is not found.
bool PaneScreen::contains(std::string_view text) const {
  for (const std::string& line : rows) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The bars around a row make its trailing blanks visible, and the padding lines up row numbers
// below 100.
std::string PaneScreen::dump() const {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += (i < 10 ? " " : "") + std::to_string(i) + "|" + rows[i] + "|\n";
  }
  return text;
}

PaneScreen parseCapture(std::string_view output, int rows, int columns) {
  PaneScreen screen;
  // Every cell starts as a blank in the default style, so short lines and missing rows need no
  // filling later.
  screen.cells.assign(static_cast<std::size_t>(rows),
                      std::vector<Cell>(static_cast<std::size_t>(columns)));
  Style style;
  bool drawing = false;  // the line-drawing character set is in use
  int row = 0;
  int column = 0;
  std::size_t i = 0;
  while (i < output.size() && row < rows) {
    const char c = output[i];
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
    } else if (c == '\033') {
      if (i + 1 < output.size() && output[i + 1] == '[') {
        // Skips to the final byte of the sequence, which lies in 0x40 to 0x7E. Only a final 'm'
        // has an effect. If the output ends first, i passes its end and the outer loop stops.
        std::size_t end = i + 2;
        while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7E)) ++end;
        if (end < output.size() && output[end] == 'm') {
          applySgr(sgrParameters(output.substr(i + 2, end - i - 2)), style);
        }
        i = end + 1;
      } else if (i + 2 < output.size() && (output[i + 1] == '(' || output[i + 1] == ')')) {
        // Only the set chosen with ESC ( matters here; ESC ) is stepped over, all three bytes, so
        // that its last one is not shown as text.
        if (output[i + 1] == '(') drawing = output[i + 2] == '0';
        i += 3;
      } else {
        i += 2;
      }
    } else if (c == '\x0e' || c == '\x0f') {
      drawing = c == '\x0e';
      ++i;
    } else {
      // The minimum keeps a character cut off at the end of the output from reading past it.
      const std::size_t length = std::min(utf8Length(static_cast<unsigned char>(c)), output.size() - i);
      const std::string_view character = output.substr(i, length);
      i += length;
      // Characters beyond the last column are consumed but not stored, so column never exceeds the
      // width.
      if (column < columns) {
        // Only single bytes are translated; a longer UTF-8 character stays as it is even while the
        // drawing set is on.
        const std::string text = drawing && length == 1 ? lineDrawing(c) : std::string(character);
        screen.cells[row][column] = Cell{text, style};
        ++column;
      }
    }
  }
  // Building the rows from the cells keeps the two views in step.
  for (const auto& line : screen.cells) {
    std::string text;
    for (const Cell& cell : line) text += cell.text;
    screen.rows.push_back(text);
  }
  return screen;
}

// Puts six bits in each following byte and the rest in the first: U+2500 becomes E2 94 80.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace e2e

// What a tmux pane shows: its rows of text (UTF-8) and the colours and attributes of every cell,
// parsed from the output of `capture-pane -p -e`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// A colour as tmux reports it: -1 the terminal's default, 0-255 the palette (0-7 the basic
// colours, 8-15 the bright ones), or Rgb + 0xRRGGBB.
inline constexpr int DefaultColour = -1;
inline constexpr int Rgb = 0x1000000;

struct Style {
  int foreground = DefaultColour;
  int background = DefaultColour;
  bool bold = false;
  bool dim = false;
  bool italic = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;
  bool strike = false;
  bool operator==(const Style&) const = default;
};

struct Cell {
  std::string text = " ";  // one character, UTF-8
  Style style;
};

struct PaneScreen {
  std::vector<std::string> rows;          // each exactly `columns` cells of text, blanks kept
  std::vector<std::vector<Cell>> cells;   // [row][column]

  const Cell& at(int row, int column) const { return cells.at(row).at(column); }
  const std::string& row(int index) const { return rows.at(index); }
  // The row without its trailing blanks.
  std::string trimmedRow(int index) const;
  bool contains(std::string_view text) const;
  // The rows joined by newlines, for failure messages.
  std::string dump() const;
};

// Parses capture-pane output (SGR sequences kept, state carried across lines; the line-drawing
// set shown as the Unicode lines tmux draws) into a screen of
// rows x columns; missing cells are blank. Wide characters are not expected and take one cell.
PaneScreen parseCapture(std::string_view output, int rows, int columns);

// The UTF-8 form of a code point.
std::string utf8(char32_t character);

}  // namespace e2e

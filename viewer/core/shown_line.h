// A display line as a UTF-8 terminal shows it, with where each column's character starts, so that
// marks can be put beside the columns of a link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

struct ShownLine {
  std::string text;
  // Where each column starts in text; a column that continues the character before it (the second
  // "." of a "..." standing for an ellipsis) starts where that character ends.
  std::vector<std::size_t> columnStart;

  void clear() {
    text.clear();
    columnStart.clear();
  }
  std::size_t startOf(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < columnStart.size() ? columnStart[static_cast<std::size_t>(column)]
                                                                                 : text.size();
  }
};

// The CP437 bytes of a line as their screen glyphs: 00h a space, the other control bytes the PC's
// pictures, so that no byte reaches the terminal as a control code.
void showCp437(std::string_view bytes, ShownLine& shown);

}  // namespace viewer

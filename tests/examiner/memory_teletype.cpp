#include "tests/examiner/memory_teletype.h"

#include <algorithm>

namespace examiner_test {

using platform::TeletypeColumns;
using platform::TeletypeRows;

MemoryTeletype::MemoryTeletype() { grid_.fill(std::string(TeletypeColumns, ' ')); }

void MemoryTeletype::lineFeed() {
  if (row_ + 1 < TeletypeRows) {
    ++row_;
    return;
  }
  std::rotate(grid_.begin(), grid_.begin() + 1, grid_.end());
  grid_.back() = std::string(TeletypeColumns, ' ');
}

void MemoryTeletype::putCharacter(std::uint8_t byte) {
  switch (byte) {
    case 0x07:
      ++bells_;
      return;
    case 0x08:
      if (column_ > 0) --column_;
      return;
    case 0x0A:
      lineFeed();
      return;
    case 0x0D:
      column_ = 0;
      return;
    default:
      grid_.at(row_).at(column_) = static_cast<char>(byte);
      if (++column_ == TeletypeColumns) {
        column_ = 0;
        lineFeed();
      }
  }
}

void MemoryTeletype::clearScreen() {
  cleared_.push_back(grid_);
  grid_.fill(std::string(TeletypeColumns, ' '));
  row_ = column_ = 0;
  ++clears_;
}

void MemoryTeletype::moveCursor(int row, int column) {
  row_ = std::clamp(row, 1, TeletypeRows) - 1;
  column_ = std::clamp(column, 1, TeletypeColumns) - 1;
}

bool MemoryTeletype::waitAnyKey() {
  shown_.push_back(grid_);
  if (keys_ == 0) return false;
  --keys_;
  return true;
}

std::optional<std::string> MemoryTeletype::readLine(std::size_t maxLength) {
  shown_.push_back(grid_);
  answerPositions_.emplace_back(cursorRow(), cursorColumn());
  if (lines_.empty()) return std::nullopt;
  std::string line = lines_.front().substr(0, maxLength);
  lines_.pop_front();
  // As DOS does: the typed characters echoed, then the carriage return of Enter, then a line feed.
  for (char c : line) putCharacter(static_cast<std::uint8_t>(c));
  putCharacter('\r');
  putCharacter('\n');
  return line;
}

std::string trimmedRow(const Grid& grid, int r) {
  std::string text = grid.at(r - 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string MemoryTeletype::text(int r) const { return trimmedRow(grid_, r); }

}  // namespace examiner_test

/*
 * Applies written bytes to an in-memory grid and cursor, and feeds scripted typing to the
 * platform's keyboard logic. That logic pulls queued chunks through a callback and is handed this
 * object as its screen, so echoed characters land in the same grid. Snapshots are taken before a
 * read or clear changes anything. The cursor is stored from 0, while callers count from 1.
 */
#include "tests/examiner/memory_teletype.h"

#include <algorithm>

namespace examiner_test {

using platform::TeletypeColumns;
using platform::TeletypeRows;

// Typed text is CP437 already, as it is when the input is not a terminal.
MemoryTeletype::MemoryTeletype(bool keepScreens)
    : keepScreens_(keepScreens),
      keyboard_(
          [this](int) -> std::optional<std::string> {
            // No value means the end of input; an empty string, as pause() queues, is a gap
            // instead.
            if (typed_.empty()) return std::nullopt;
            std::string bytes = std::move(typed_.front());
            typed_.pop_front();
            return bytes;
          },
          false) {
  grid_.fill(std::string(TeletypeColumns, ' '));
}

void MemoryTeletype::lineFeed() {
  if (row_ + 1 < TeletypeRows) {
    ++row_;
    return;
  }
  // The top row moves to the bottom and is then blanked, which scrolls the rest up by one.
  std::rotate(grid_.begin(), grid_.begin() + 1, grid_.end());
  grid_.back().assign(TeletypeColumns, ' ');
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
      // Wraps as soon as the last column is written, so a character in the bottom right cell
      // scrolls the screen.
      if (++column_ == TeletypeColumns) {
        column_ = 0;
        lineFeed();
      }
  }
}

void MemoryTeletype::clearScreen() {
  if (keepScreens_) cleared_.push_back(grid_);
  for (std::string& row : grid_) row.assign(TeletypeColumns, ' ');
  row_ = column_ = 0;
  ++clears_;
}

void MemoryTeletype::moveCursor(int row, int column) {
  row_ = std::clamp(row, 1, TeletypeRows) - 1;
  column_ = std::clamp(column, 1, TeletypeColumns) - 1;
}

bool MemoryTeletype::waitAnyKey() {
  if (keepScreens_) shown_.push_back(grid_);
  return keyboard_.waitAnyKey(*this);
}

std::optional<std::string> MemoryTeletype::readLine(std::size_t maxLength) {
  if (keepScreens_) shown_.push_back(grid_);
  // Recorded before the read, since the echo moves the cursor.
  answerPositions_.emplace_back(cursorRow(), cursorColumn());
  return keyboard_.readLine(maxLength, *this);
}

std::string keysOfRun(const std::vector<std::string>& answers) {
  // Answers 1 and 2 give " 1\r 2\r ".
  std::string keys = " ";
  for (const std::string& answer : answers) keys += answer + "\r ";
  return keys;
}

std::string trimmedRow(const Grid& grid, int r) {
  std::string text = grid.at(r - 1);
  // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string MemoryTeletype::text(int r) const { return trimmedRow(grid_, r); }

}  // namespace examiner_test

/*
 * Keeps the text screen as an image of character and attribute bytes and draws into it. Drawing
 * and restoring change only that image; refreshRows passes the chosen rows on to the terminal.
 * Cursor calls work differently: they reach the terminal at once and are also remembered, so that
 * saveCursor can copy the state.
 */
#include "viewer/console/screen.h"

#include <algorithm>

namespace viewer {
namespace {

using platform::ScreenCells;
using platform::ScreenColumns;

// The first cell of a run and how many of its cells fit inside the image.
std::pair<int, int> clipRun(int row, int column, int count) {
  // Only the combined cell number is checked, so a run may wrap into the next row. On an 80 by 25
  // screen, 20 cells from row 24, column 70 start at 1990 and are cut to 10; a negative start
  // drops the whole run.
  const int start = row * ScreenColumns + column;
  if (count <= 0 || start < 0 || start >= ScreenCells) return {start, 0};
  return {start, std::min(count, ScreenCells - start)};
}

}  // namespace

void Screen::fillCells(std::uint16_t cell, int row, int column, int count) {
  const auto [start, n] = clipRun(row, column, count);
  for (int i = 0; i < n; ++i) {
    image.bytes[2 * (start + i)] = static_cast<std::uint8_t>(cell & 0xFF);
    image.bytes[2 * (start + i) + 1] = static_cast<std::uint8_t>(cell >> 8);
  }
}

void Screen::putText(std::string_view text, int row, int column, int count, std::uint8_t attr) {
  const auto [start, n] = clipRun(row, column, count);
  for (int i = 0; i < n; ++i) {
    const auto byte = i < static_cast<int>(text.size()) ? text[i] : ' ';
    image.bytes[2 * (start + i)] = static_cast<std::uint8_t>(byte);
    image.bytes[2 * (start + i) + 1] = attr;
  }
}

void Screen::drawBox(int row, int column, int height, int width, std::uint8_t attr, int style) {
  if (height < 1 || width < 1) return;
  const bool dbl = style == 2;
  const std::uint8_t topLeft = dbl ? 0xC9 : 0xDA, topRight = dbl ? 0xBB : 0xBF;
  const std::uint8_t bottomLeft = dbl ? 0xC8 : 0xC0, bottomRight = dbl ? 0xBC : 0xD9;
  const std::uint8_t vertical = dbl ? 0xBA : 0xB3, horizontal = dbl ? 0xCD : 0xC4;
  auto cell = [attr](std::uint8_t c) { return static_cast<std::uint16_t>(attr << 8 | c); };

  // The whole area is blanked first, so the frame must be drawn after it.
  for (int r = row; r < row + height; ++r) fillCells(cell(' '), r, column, width);
  auto edge = [&](int r, std::uint8_t left, std::uint8_t right) {
    fillCells(cell(left), r, column, 1);
    // Width 1 asks for -1 cells here, which clipRun turns into none.
    fillCells(cell(horizontal), r, column + 1, width - 2);
    fillCells(cell(right), r, column + width - 1, 1);
  };
  edge(row, topLeft, topRight);
  for (int r = row + 1; r < row + height - 1; ++r) {
    fillCells(cell(vertical), r, column, 1);
    fillCells(cell(vertical), r, column + width - 1, 1);
  }
  if (height > 1) edge(row + height - 1, bottomLeft, bottomRight);
}

// Unlike the runs above, this stays inside its row: columns are clipped, not carried over.
void Screen::paintAttr(std::uint8_t attr, int row, int first, int last) {
  if (row < 0 || row >= platform::ScreenRows) return;
  for (int column = std::max(first, 0); column <= std::min(last, ScreenColumns - 1); ++column) {
    image.attribute(row, column) = attr;
  }
}

void Screen::refreshRows(int first, int count) {
  const int begin = std::max(first, 0);
  const int end = std::min(first + count, platform::ScreenRows);
  if (end > begin) terminal_.refreshRows(image, begin, end - begin);
}

void Screen::setCursorPosition(int row, int column) {
  cursor_.row = row;
  cursor_.column = column;
  terminal_.setCursorPosition(row, column);
}

void Screen::setCursorShape(CursorShape shape) {
  cursor_.shape = shape;
  terminal_.setCursorShape(shape);
}

void Screen::saveCursor() {
  // There is one slot, so a second save before the restore replaces the first.
  if (!graphicsMode) savedCursor_ = cursor_;
}

void Screen::restoreCursor() {
  if (!graphicsMode) setCursor(savedCursor_.row, savedCursor_.column, savedCursor_.shape);
}

Screen::SavedRows Screen::saveRows(int first, int count) const {
  SavedRows saved;
  saved.first = std::clamp(first, 0, platform::ScreenRows);
  // Clamped against the first row already clamped, so the copy cannot run past the image: with 25
  // rows, 3 rows from 23 become 2.
  saved.count = std::clamp(count, 0, platform::ScreenRows - saved.first);
  const auto begin = image.bytes.begin() + static_cast<std::ptrdiff_t>(ScreenImage::offset(saved.first, 0));
  std::copy(begin, begin + 2 * ScreenColumns * saved.count, saved.bytes.begin());
  return saved;
}

void Screen::restoreRows(const SavedRows& saved) {
  std::copy(saved.bytes.begin(), saved.bytes.begin() + 2 * ScreenColumns * saved.count,
            image.bytes.begin() + static_cast<std::ptrdiff_t>(ScreenImage::offset(saved.first, 0)));
}

}  // namespace viewer

/*
 * Works out where a picture lies on a terminal and converts between terminal pixels, picture
 * pixels and character cells. The picture fills a centred 4:3 area whatever its own proportions,
 * so its pixels may be stretched unevenly. Rectangles include their right and bottom edges, which
 * explains the - 1 and + 1 steps.
 */
#include "platform/terminal/picture_geometry.h"

#include <algorithm>

namespace platform {

TerminalGeometry terminalGeometry(int columns, int rows, int pixelWidth, int pixelHeight) {
  TerminalGeometry geometry;
  geometry.columns = std::max(columns, 1);
  geometry.rows = std::max(rows, 1);
  // Both sizes must allow a pixel per cell; an unknown size of 0 fails this. Otherwise a cell size
  // could be 0, and cellsCovering divides by it. Remainders are dropped: 1290 pixels over 80
  // columns give cells 16 wide.
  if (pixelWidth >= geometry.columns && pixelHeight >= geometry.rows) {
    geometry.cellWidth = pixelWidth / geometry.columns;
    geometry.cellHeight = pixelHeight / geometry.rows;
  } else {
    geometry.cellWidth = AssumedCellWidth;
    geometry.cellHeight = AssumedCellHeight;
  }
  return geometry;
}

// Tries the full width first and falls back to the full height. For 640 x 400 the height would be
// 480, too much, so the area is 533 x 400 with left 53 and right 585.
pictures::PixelRect fourByThreeArea(int width, int height) {
  int areaWidth = width;
  int areaHeight = width * 3 / 4;
  if (areaHeight > height) {
    areaHeight = height;
    areaWidth = height * 4 / 3;
  }
  const int left = (width - areaWidth) / 2;
  const int top = (height - areaHeight) / 2;
  return {left, top, left + areaWidth - 1, top + areaHeight - 1};
}

PictureLayout::PictureLayout(const TerminalGeometry& geometry, int pictureWidth, int pictureHeight)
    : geometry_(geometry),
      area_(fourByThreeArea(geometry.pixelWidth(), geometry.pixelHeight())),
      pictureWidth_(std::max(pictureWidth, 1)),
      pictureHeight_(std::max(pictureHeight, 1)) {}

// With a picture 320 wide on the area 53 to 585, x 53 gives column 0 and x 585 gives 532 * 320 /
// 533 = 319.
int PictureLayout::sourceColumn(int x) const {
  if (x < area_.left || x > area_.right) return -1;
  return static_cast<int>(static_cast<long long>(x - area_.left) * pictureWidth_ / area_.width());
}

int PictureLayout::sourceRow(int y) const {
  // An area without height has its bottom above its top, so this also returns before a division by
  // zero.
  if (y < area_.top || y > area_.bottom) return -1;
  return static_cast<int>(static_cast<long long>(y - area_.top) * pictureHeight_ / area_.height());
}

// Cuts the cell to the area, then maps its corners. With cells 8 wide and the area starting at 53,
// column 5 (pixels 40 to 47) misses the picture, while column 6 keeps pixels 53 to 55.
pictures::PixelRect PictureLayout::pixelsInCell(int row, int column) const {
  if (row < 0 || column < 0 || row >= geometry_.rows || column >= geometry_.columns) return {};
  const int left = std::max(column * geometry_.cellWidth, area_.left);
  const int right = std::min((column + 1) * geometry_.cellWidth - 1, area_.right);
  const int top = std::max(row * geometry_.cellHeight, area_.top);
  const int bottom = std::min((row + 1) * geometry_.cellHeight - 1, area_.bottom);
  if (left > right || top > bottom) return {};
  return {sourceColumn(left), sourceRow(top), sourceColumn(right), sourceRow(bottom)};
}

CellRect PictureLayout::cellsCovering(const pictures::PixelRect& rect) const {
  const pictures::PixelRect picture{0, 0, pictureWidth_ - 1, pictureHeight_ - 1};
  const pictures::PixelRect clipped{std::max(rect.left, picture.left), std::max(rect.top, picture.top),
                                    std::min(rect.right, picture.right), std::min(rect.bottom, picture.bottom)};
  if (clipped.empty() || area_.empty()) return {};
  // Terminal pixels of the first and last source pixel, the inverse of sourceColumn and sourceRow.
  const auto firstX = [&](int column) {
    // Rounds up, because sourceColumn rounds down: column 1 of 320 starts at 53 + (533 + 319) /
    // 320 = 55, and x 54 still shows column 0.
    return area_.left + static_cast<int>((static_cast<long long>(column) * area_.width() + pictureWidth_ - 1) /
                                         pictureWidth_);
  };
  const auto firstY = [&](int row) {
    return area_.top + static_cast<int>((static_cast<long long>(row) * area_.height() + pictureHeight_ - 1) /
                                        pictureHeight_);
  };
  const int left = firstX(clipped.left);
  // The last terminal pixel is the one before the next source column starts. Columns 0 to 1 cover
  // pixels 53 to 56, so cells 6 to 7 when they are 8 wide.
  const int right = firstX(clipped.right + 1) - 1;
  const int top = firstY(clipped.top);
  const int bottom = firstY(clipped.bottom + 1) - 1;
  return {std::clamp(left / geometry_.cellWidth, 0, geometry_.columns - 1),
          std::clamp(top / geometry_.cellHeight, 0, geometry_.rows - 1),
          std::clamp(right / geometry_.cellWidth, 0, geometry_.columns - 1),
          std::clamp(bottom / geometry_.cellHeight, 0, geometry_.rows - 1)};
}

}  // namespace platform

// Where a picture stands on the terminal. PC picture modes filled a 4:3 screen whatever their
// resolution (a 320 x 200 mode had tall pixels), so a picture is stretched to the largest 4:3
// area that fits the terminal, centred; the rest of the terminal stays black.
#pragma once

#include "platform/pictures/framebuffer.h"

namespace platform {

// The terminal's text area: its cells, and the size of one cell in pixels.
struct TerminalGeometry {
  int columns = 80;
  int rows = 25;
  int cellWidth = 8;
  int cellHeight = 16;
  int pixelWidth() const { return columns * cellWidth; }
  int pixelHeight() const { return rows * cellHeight; }
  bool operator==(const TerminalGeometry&) const = default;
};

// The cell size assumed when the terminal tells no pixel size.
inline constexpr int AssumedCellWidth = 8;
inline constexpr int AssumedCellHeight = 16;

// The geometry from the cell count and the text area's pixel size (0 when unknown).
TerminalGeometry terminalGeometry(int columns, int rows, int pixelWidth, int pixelHeight);

// The largest 4:3 rectangle inside width x height pixels, centred.
pictures::PixelRect fourByThreeArea(int width, int height);

// A rectangle of cells, both corners included, like PixelRect.
using CellRect = pictures::PixelRect;

// Maps framebuffer pixels to the pixels of the area they are stretched over, and back.
class PictureLayout {
 public:
  PictureLayout(const TerminalGeometry& geometry, int pictureWidth, int pictureHeight);

  const TerminalGeometry& geometry() const { return geometry_; }
  const pictures::PixelRect& area() const { return area_; }
  // The framebuffer pixel shown at terminal pixel (x, y), or -1 outside the picture's area.
  int sourceColumn(int x) const;
  int sourceRow(int y) const;
  // The cells that show any part of a framebuffer rectangle, clipped to the terminal.
  CellRect cellsCovering(const pictures::PixelRect& rect) const;
  // The framebuffer pixels that one cell shows; empty for a cell outside the picture's area.
  pictures::PixelRect pixelsInCell(int row, int column) const;

 private:
  TerminalGeometry geometry_;
  pictures::PixelRect area_;
  int pictureWidth_;
  int pictureHeight_;
};

}  // namespace platform

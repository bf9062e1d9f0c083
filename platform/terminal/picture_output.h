// Turns a framebuffer into what the terminal shows, through libchafa: kitty graphics or sixel
// images, or chafa's symbols read back cell by cell. The picture is first stretched into the
// terminal's pixels (PictureLayout), so a part of it can be rendered again exactly as it was
// rendered in the whole: a blinking hot spot re-sends only the cells, or the tile of cells, that
// cover it. No byte of the escape sequences comes from outside: colours and sizes are numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/framebuffer.h"
#include "platform/terminal/picture_form.h"
#include "platform/terminal/picture_geometry.h"

namespace platform {

// The colours of the cells form: the terminal's palette of 8, 16 or 256, or 24-bit colour.
enum class CellColours { Indexed8, Indexed16, Indexed256, TrueColour };

// One character cell of a picture in cells: the symbol, and its two colours as an index of the
// 256-colour palette or as 0xRRGGBB, by the CellColours chosen.
struct PictureCell {
  char32_t symbol = U' ';
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  bool operator==(const PictureCell&) const = default;
};

struct ChangedCell {
  int row = 0;
  int column = 0;
  PictureCell cell;
};

class PictureRenderer {
 public:
  // form is Kitty, Sixel or Cells. unicode: block symbols may be used, else ASCII only.
  PictureRenderer(PictureForm form, CellColours colours, bool unicode);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  PictureForm form() const { return form_; }

  // Lays the framebuffer out on a terminal of that geometry and renders it whole. Returns the
  // bytes that show it: the screen cleared to black, then the image (kitty, sixel) or every cell
  // in 24-bit colour (cells in TrueColour); empty for cells in 256 colours, which curses draws
  // from cells().
  std::string show(const pictures::Framebuffer& framebuffer, const TerminalGeometry& geometry);
  // After the framebuffer changed inside rect: renders what covers it again. Returns the bytes
  // that show it as show() does; the cells that changed are in changedCells().
  std::string update(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect);
  // The bytes that remove the picture's images from the terminal (kitty keeps them otherwise).
  std::string clearBytes() const;

  // Cells form: the whole picture, row by row, and the cells the last show or update changed.
  const std::vector<PictureCell>& cells() const { return cells_; }
  const std::vector<ChangedCell>& changedCells() const { return changed_; }
  const TerminalGeometry& geometry() const { return geometry_; }
  // The framebuffer pixels one cell shows of the picture last shown; empty before the first.
  pictures::PixelRect pixelsInCell(int row, int column) const;

 private:
  struct Chafa;

  void compose(const pictures::Framebuffer& framebuffer, const CellRect& cells);
  std::string imageBytes(CellRect cells, int imageId);
  CellRect wholeSixelBands(CellRect cells) const;
  void renderCells(const CellRect& region);
  // The cells of taken, row by row, as chafa renders them.
  std::vector<PictureCell> symbolsFor(const CellRect& taken);
  std::string trueColourBytes(const std::vector<ChangedCell>& cells) const;

  PictureForm form_;
  CellColours colours_;
  bool unicode_;
  std::unique_ptr<Chafa> chafa_;
  TerminalGeometry geometry_;
  std::unique_ptr<PictureLayout> layout_;
  CellRect pictureCells_;  // the cells that show the picture last shown
  std::vector<std::uint8_t> pixels_;  // the terminal's pixels, RGB, row by row
  std::vector<PictureCell> cells_;
  std::vector<ChangedCell> changed_;
};

// The geometry a picture in that form is laid out on: a sixel image makes the terminal scroll
// when it reaches the last row, so sixel leaves that row out.
TerminalGeometry geometryForForm(PictureForm form, const TerminalGeometry& terminal);

}  // namespace platform

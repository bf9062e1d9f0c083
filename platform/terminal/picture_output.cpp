#include "platform/terminal/picture_output.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <stdexcept>

#include "platform/system/processor_count.h"
#include "platform/terminal/chafa_library.h"
#include "platform/terminal/utf8.h"

namespace platform {
namespace {

constexpr int FullImageId = 1;
constexpr int TileImageId = 2;
constexpr std::string_view ClearToBlack = "\x1b[0;40m\x1b[2J\x1b[0m";
constexpr std::string_view KittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string rgbParameters(std::uint32_t colour) {
  return std::to_string((colour >> 16) & 0xFF) + ";" + std::to_string((colour >> 8) & 0xFF) + ";" +
         std::to_string(colour & 0xFF);
}

// Chafa chooses its sequences by a terminal entry; ours are fixed, whatever TERM says. The kitty
// image keeps the cursor where it is (C=1), so an image on the last row does not scroll, and asks
// for no reply (q=2), so no answer reaches the keyboard.
ChafaTermInfo* pictureTermInfo(const ChafaLibrary& chafa) {
  ChafaTermInfo* info = chafa.termInfoNew();
  const std::pair<ChafaTermSeq, const char*> sequences[] = {
      {CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q"},
      {CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\"},
      {CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, "\x1b_Ga=T,f=%1,s=%2,v=%3,c=%4,r=%5,C=1,q=2,m=1\x1b\\"},
      {CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, "\x1b_Gm=1;"},
      {CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, "\x1b\\"},
      {CHAFA_TERM_SEQ_END_KITTY_IMAGE, "\x1b_Gm=0\x1b\\"},
  };
  for (const auto& [sequence, text] : sequences) {
    if (!chafa.termInfoSetSeq(info, sequence, text, nullptr)) {
      chafa.termInfoUnref(info);
      throw std::runtime_error("libchafa refused a picture sequence");
    }
  }
  return info;
}

ChafaCanvasMode canvasMode(CellColours colours) {
  switch (colours) {
    case CellColours::Indexed8: return CHAFA_CANVAS_MODE_INDEXED_8;
    case CellColours::Indexed16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case CellColours::Indexed256: return CHAFA_CANVAS_MODE_INDEXED_256;
    case CellColours::TrueColour: break;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

ChafaCanvas* newCellCanvas(const ChafaLibrary& chafa, CellColours colours, ChafaSymbolMap* symbols, const TerminalGeometry& geometry,
                           int columns, int rows) {
  ChafaCanvasConfig* config = chafa.configNew();
  chafa.configSetPixelMode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa.configSetCanvasMode(config, canvasMode(colours));
  chafa.configSetGeometry(config, columns, rows);
  chafa.configSetCellGeometry(config, geometry.cellWidth, geometry.cellHeight);
  chafa.configSetSymbolMap(config, symbols);
  chafa.configSetDitherMode(config, CHAFA_DITHER_MODE_NONE);
  chafa.configSetPreprocessingEnabled(config, FALSE);
  ChafaCanvas* canvas = chafa.canvasNew(config);
  chafa.configUnref(config);
  return canvas;
}

PictureCell cellAt(const ChafaLibrary& chafa, ChafaCanvas* canvas, int column, int row) {
  PictureCell cell;
  cell.symbol = chafa.canvasGetCharAt(canvas, column, row);
  if (cell.symbol < 0x20 || cell.symbol == 0x7F) cell.symbol = U' ';
  gint foreground = 0;
  gint background = 0;
  chafa.canvasGetRawColorsAt(canvas, column, row, &foreground, &background);
  cell.foreground = static_cast<std::uint32_t>(std::max(foreground, 0)) & 0xFFFFFF;
  cell.background = static_cast<std::uint32_t>(std::max(background, 0)) & 0xFFFFFF;
  // A blank shows only its background and a full block only its foreground; chafa leaves the
  // other colour as the cells it searched before left it, so the hidden colour is made the shown
  // one: a cell then comes out the same wherever it was searched, and a blink re-sends no cell
  // that looks as it did.
  if (cell.symbol == U' ') cell.foreground = cell.background;
  if (cell.symbol == U'\u2588') cell.background = cell.foreground;
  return cell;
}

// A cell beside the picture, as chafa makes black pixels: a blank on black, black being index 16
// of the 256 colours (chafa leaves 0 to 15 to the terminal's own, changeable colours) and 0 of 8
// or 16.
PictureCell bandCell(CellColours colours) {
  PictureCell cell;
  cell.background = colours == CellColours::Indexed256 ? 16 : 0;
  cell.foreground = cell.background;
  return cell;
}

// The threads chafa may use for a canvas of that many cells (none for an image). It offers one a
// processor, but waking a thread costs about as much as searching a few hundred cells: measured
// on a busy machine, a whole picture of cells came fastest with two to six threads, a few rows of
// cells (a blink, or a picture of large even areas) with one, and sixel and kitty images (colour
// reduction and encoding, or plain pixels in base64) with one. Chafa keeps the count for the whole
// process, so it is set before each canvas is drawn.
void useThreadsFor(const ChafaLibrary& chafa, PictureForm form, int cells = 0) {
  constexpr int CellsAThread = 400;
  const int wanted = form == PictureForm::Cells ? std::clamp(cells / CellsAThread, 1, 4) : 1;
  chafa.setNThreads(std::min(usableProcessors(), wanted));
}

// Chafa reduces each cell to 8 x 8 pixels. When a cell is a whole number of those in each way,
// the reduction never mixes a cell's pixels with its neighbours', and with no preprocessing and no
// dithering a cell's choice then rests on its own pixels alone.
bool cellsStandAlone(const TerminalGeometry& geometry) {
  return geometry.cellWidth % 8 == 0 && geometry.cellHeight % 8 == 0;
}

// The cells of region, row by row, each by its index among the distinct pixel blocks: a picture's
// even areas give many cells of the same pixels. A distinct block is known by the corner, in the
// composed pixels, of the first cell that showed it, so no block is copied before it goes to chafa.
struct DistinctCells {
  std::vector<int> blockOf;
  std::vector<const std::uint8_t*> corners;
};

struct CellShape {
  std::size_t rowBytes;
  int height;
  std::size_t stride;
};

std::uint64_t blockHash(const std::uint8_t* corner, const CellShape& shape) {
  std::uint64_t hash = 0;
  for (int y = 0; y < shape.height; ++y) {
    const std::uint8_t* row = corner + y * shape.stride;
    std::size_t x = 0;
    for (; x + 8 <= shape.rowBytes; x += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + x, sizeof word);
      hash = std::rotl((hash ^ word) * 0x9E3779B97F4A7C15u, 29);
    }
    for (; x < shape.rowBytes; ++x) hash = std::rotl((hash ^ row[x]) * 0x9E3779B97F4A7C15u, 29);
  }
  return hash;
}

bool sameBlock(const std::uint8_t* a, const std::uint8_t* b, const CellShape& shape) {
  for (int y = 0; y < shape.height; ++y) {
    if (std::memcmp(a + y * shape.stride, b + y * shape.stride, shape.rowBytes) != 0) return false;
  }
  return true;
}

DistinctCells distinctCells(const std::vector<std::uint8_t>& pixels, const TerminalGeometry& geometry, const CellRect& region) {
  const CellShape shape{static_cast<std::size_t>(geometry.cellWidth) * 3, geometry.cellHeight,
                        static_cast<std::size_t>(geometry.pixelWidth()) * 3};
  DistinctCells distinct;
  const auto cells = static_cast<std::size_t>(region.width()) * static_cast<std::size_t>(region.height());
  distinct.blockOf.reserve(cells);
  std::unordered_multimap<std::uint64_t, int> byHash;
  byHash.reserve(cells);
  for (int row = region.top; row <= region.bottom; ++row) {
    for (int column = region.left; column <= region.right; ++column) {
      const std::uint8_t* corner = pixels.data() + static_cast<std::size_t>(row) * shape.height * shape.stride +
                                   static_cast<std::size_t>(column) * shape.rowBytes;
      const std::uint64_t hash = blockHash(corner, shape);
      int found = -1;
      for (auto [at, end] = byHash.equal_range(hash); at != end && found < 0; ++at) {
        if (sameBlock(distinct.corners[static_cast<std::size_t>(at->second)], corner, shape)) found = at->second;
      }
      if (found < 0) {
        found = static_cast<int>(distinct.corners.size());
        byHash.emplace(hash, found);
        distinct.corners.push_back(corner);
      }
      distinct.blockOf.push_back(found);
    }
  }
  return distinct;
}

}  // namespace


struct PictureRenderer::Chafa {
  ChafaLibrary library = openChafaLibrary();
  ChafaTermInfo* termInfo = nullptr;
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvas* cellCanvas = nullptr;  // the cells form keeps its canvas while the geometry holds
  ~Chafa() {
    if (cellCanvas) library.canvasUnref(cellCanvas);
    if (symbols) library.symbolMapUnref(symbols);
    if (termInfo) library.termInfoUnref(termInfo);
  }
};

TerminalGeometry geometryForForm(PictureForm form, const TerminalGeometry& terminal) {
  TerminalGeometry geometry = terminal;
  if (form == PictureForm::Sixel && geometry.rows > 1) --geometry.rows;
  return geometry;
}

PictureRenderer::PictureRenderer(PictureForm form, CellColours colours, bool unicode)
    : form_(form == PictureForm::Auto ? PictureForm::Cells : form),
      colours_(colours),
      unicode_(unicode),
      chafa_(std::make_unique<Chafa>()) {
  const ChafaLibrary& chafa = chafa_->library;
  chafa_->termInfo = pictureTermInfo(chafa);
  chafa_->symbols = chafa.symbolMapNew();
  chafa.symbolMapAddByTags(chafa_->symbols,
                           unicode_ ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE)
                                    : CHAFA_SYMBOL_TAG_ASCII);
}

PictureRenderer::~PictureRenderer() = default;

void PictureRenderer::compose(const pictures::Framebuffer& framebuffer, const CellRect& cells) {
  const int stride = geometry_.pixelWidth();
  const int left = cells.left * geometry_.cellWidth;
  const int right = (cells.right + 1) * geometry_.cellWidth;
  const int top = cells.top * geometry_.cellHeight;
  const int bottom = (cells.bottom + 1) * geometry_.cellHeight;
  std::vector<int> sourceColumns(static_cast<std::size_t>(right - left));
  for (int x = left; x < right; ++x) sourceColumns[static_cast<std::size_t>(x - left)] = layout_->sourceColumn(x);
  const pictures::Palette& palette = framebuffer.palette();
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* out = pixels_.data() + (static_cast<std::size_t>(y) * stride + left) * 3;
    const int sourceRow = layout_->sourceRow(y);
    const auto source = sourceRow < 0 ? std::span<const std::uint8_t>{} : framebuffer.row(sourceRow);
    for (const int column : sourceColumns) {
      const bool inside = column >= 0 && static_cast<std::size_t>(column) < source.size();
      const pictures::Rgb colour = inside ? palette[source[static_cast<std::size_t>(column)]] : pictures::Rgb{};
      *out++ = colour.red;
      *out++ = colour.green;
      *out++ = colour.blue;
    }
  }
}

std::string PictureRenderer::show(const pictures::Framebuffer& framebuffer, const TerminalGeometry& geometry) {
  geometry_ = geometryForForm(form_, geometry);
  layout_ = std::make_unique<PictureLayout>(geometry_, framebuffer.width(), framebuffer.height());
  pixels_.assign(static_cast<std::size_t>(geometry_.pixelWidth()) * geometry_.pixelHeight() * 3, 0);
  const CellRect all{0, 0, geometry_.columns - 1, geometry_.rows - 1};
  compose(framebuffer, all);
  pictureCells_ = layout_->cellsCovering(framebuffer.bounds());
  if (form_ == PictureForm::Cells) {
    if (chafa_->cellCanvas) chafa_->library.canvasUnref(chafa_->cellCanvas);
    chafa_->cellCanvas = nullptr;
    cells_.clear();
    renderCells(all);
    return colours_ == CellColours::TrueColour ? std::string(ClearToBlack) + trueColourBytes(changed_) : "";
  }
  std::string bytes(ClearToBlack);
  if (form_ == PictureForm::Kitty) bytes += KittyDeleteAll;
  const CellRect picture = layout_->cellsCovering(framebuffer.bounds());
  if (!picture.empty()) bytes += imageBytes(picture, FullImageId);
  return bytes;
}

pictures::PixelRect PictureRenderer::pixelsInCell(int row, int column) const {
  return layout_ ? layout_->pixelsInCell(row, column) : pictures::PixelRect{};
}

std::string PictureRenderer::update(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect) {
  changed_.clear();
  if (!layout_) return "";
  const CellRect cells = layout_->cellsCovering(rect);
  if (cells.empty()) return "";
  compose(framebuffer, cells);
  if (form_ == PictureForm::Cells) {
    renderCells(cells);
    return colours_ == CellColours::TrueColour ? trueColourBytes(changed_) : "";
  }
  std::string bytes;
  // One tile at a time: the last one goes before the next is placed, so blinking for hours
  // leaves the terminal holding a single small image beside the picture.
  if (form_ == PictureForm::Kitty) bytes += "\x1b_Ga=d,d=I,i=" + std::to_string(TileImageId) + ",q=2\x1b\\";
  return bytes + imageBytes(cells, TileImageId);
}

std::string PictureRenderer::clearBytes() const {
  return form_ == PictureForm::Kitty ? std::string(KittyDeleteAll) : std::string();
}

// Sixel images are drawn in bands of six pixel rows, and chafa drops a last band that is not
// whole: a tile grows by cell rows until its height is a whole number of bands.
CellRect PictureRenderer::wholeSixelBands(CellRect cells) const {
  while (cells.height() * geometry_.cellHeight % 6 != 0 && cells.height() < geometry_.rows) {
    if (cells.bottom + 1 < geometry_.rows) {
      ++cells.bottom;
    } else {
      --cells.top;
    }
  }
  return cells;
}

std::string PictureRenderer::imageBytes(CellRect cells, int imageId) {
  if (form_ == PictureForm::Sixel) cells = wholeSixelBands(cells);
  const ChafaLibrary& chafa = chafa_->library;
  ChafaCanvasConfig* config = chafa.configNew();
  chafa.configSetPixelMode(config, form_ == PictureForm::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  chafa.configSetCanvasMode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa.configSetGeometry(config, cells.width(), cells.height());
  chafa.configSetCellGeometry(config, geometry_.cellWidth, geometry_.cellHeight);
  chafa.configSetDitherMode(config, CHAFA_DITHER_MODE_NONE);
  chafa.configSetPreprocessingEnabled(config, FALSE);
  ChafaCanvas* canvas = chafa.canvasNew(config);
  chafa.configUnref(config);
  const int stride = geometry_.pixelWidth() * 3;
  const std::uint8_t* first = pixels_.data() + static_cast<std::size_t>(cells.top) * geometry_.cellHeight * stride +
                              static_cast<std::size_t>(cells.left) * geometry_.cellWidth * 3;
  useThreadsFor(chafa, form_);
  chafa.canvasDrawAllPixels(canvas, CHAFA_PIXEL_RGB8, first, cells.width() * geometry_.cellWidth,
                            cells.height() * geometry_.cellHeight, stride);
  GString* printed = chafa.canvasPrint(canvas, chafa_->termInfo);
  std::string image(printed->str, printed->len);
  chafa.stringFree(printed, TRUE);
  chafa.canvasUnref(canvas);
  if (form_ == PictureForm::Kitty) {
    constexpr std::string_view Begin = "\x1b_Ga=T,";
    if (image.starts_with(Begin)) image.insert(Begin.size(), "i=" + std::to_string(imageId) + ",");
  }
  return moveTo(cells.top, cells.left) + image;
}

// Chafa's canvas covers only the cells that show the picture: the bands beside it are black
// whatever it holds, and each of their cells would cost a symbol search all the same.
std::vector<PictureCell> PictureRenderer::symbolsFor(const CellRect& taken) {
  const ChafaLibrary& chafa = chafa_->library;
  std::vector<PictureCell> symbols;
  if (!cellsStandAlone(geometry_)) {
    useThreadsFor(chafa, form_, pictureCells_.width() * pictureCells_.height());
    if (!chafa_->cellCanvas) {
      chafa_->cellCanvas = newCellCanvas(chafa, colours_, chafa_->symbols, geometry_, pictureCells_.width(), pictureCells_.height());
    }
    const std::size_t stride = static_cast<std::size_t>(geometry_.pixelWidth()) * 3;
    const std::uint8_t* corner = pixels_.data() + static_cast<std::size_t>(pictureCells_.top) * geometry_.cellHeight * stride +
                                 static_cast<std::size_t>(pictureCells_.left) * geometry_.cellWidth * 3;
    chafa.canvasDrawAllPixels(chafa_->cellCanvas, CHAFA_PIXEL_RGB8, corner, pictureCells_.width() * geometry_.cellWidth,
                              pictureCells_.height() * geometry_.cellHeight, static_cast<gint>(stride));
    for (int row = taken.top; row <= taken.bottom; ++row) {
      for (int column = taken.left; column <= taken.right; ++column) {
        symbols.push_back(cellAt(chafa, chafa_->cellCanvas, column - pictureCells_.left, row - pictureCells_.top));
      }
    }
    return symbols;
  }
  // Each distinct block is searched once, on a canvas of those blocks alone.
  const DistinctCells distinct = distinctCells(pixels_, geometry_, taken);
  const int count = static_cast<int>(distinct.corners.size());
  const int columns = std::min(count, pictureCells_.width());
  const int rows = (count + columns - 1) / columns;
  const std::size_t rowBytes = static_cast<std::size_t>(geometry_.cellWidth) * 3;
  const std::size_t sourceStride = static_cast<std::size_t>(geometry_.pixelWidth()) * 3;
  const std::size_t stride = rowBytes * columns;
  std::vector<std::uint8_t> canvasPixels(stride * geometry_.cellHeight * rows, 0);
  for (int k = 0; k < count; ++k) {
    std::uint8_t* corner = canvasPixels.data() + static_cast<std::size_t>(k / columns) * geometry_.cellHeight * stride +
                           static_cast<std::size_t>(k % columns) * rowBytes;
    const std::uint8_t* source = distinct.corners[static_cast<std::size_t>(k)];
    for (int y = 0; y < geometry_.cellHeight; ++y) std::memcpy(corner + y * stride, source + y * sourceStride, rowBytes);
  }
  ChafaCanvas* canvas = newCellCanvas(chafa, colours_, chafa_->symbols, geometry_, columns, rows);
  useThreadsFor(chafa, form_, count);
  chafa.canvasDrawAllPixels(canvas, CHAFA_PIXEL_RGB8, canvasPixels.data(), columns * geometry_.cellWidth,
                            rows * geometry_.cellHeight, static_cast<gint>(stride));
  std::vector<PictureCell> found;
  found.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) found.push_back(cellAt(chafa, canvas, k % columns, k / columns));
  chafa.canvasUnref(canvas);
  for (const int block : distinct.blockOf) symbols.push_back(found[static_cast<std::size_t>(block)]);
  return symbols;
}

// Only the cells over the changed pixels are taken, so the others stay as they were sent.
void PictureRenderer::renderCells(const CellRect& region) {
  const std::size_t count = static_cast<std::size_t>(geometry_.columns) * geometry_.rows;
  const bool first = cells_.size() != count;
  if (first) cells_.assign(count, bandCell(colours_));
  changed_.clear();
  const CellRect taken{std::max(region.left, pictureCells_.left), std::max(region.top, pictureCells_.top),
                       std::min(region.right, pictureCells_.right), std::min(region.bottom, pictureCells_.bottom)};
  if (!pictureCells_.empty() && !taken.empty()) {
    const std::vector<PictureCell> symbols = symbolsFor(taken);
    auto next = symbols.begin();
    for (int row = taken.top; row <= taken.bottom; ++row) {
      for (int column = taken.left; column <= taken.right; ++column) {
        const PictureCell& cell = *next++;
        PictureCell& kept = cells_[static_cast<std::size_t>(row) * geometry_.columns + column];
        if (kept == cell) continue;
        kept = cell;
        if (!first) changed_.push_back({row, column, cell});
      }
    }
  }
  if (!first) return;
  // A first show sends every cell, the bands beside the picture too.
  for (int row = region.top; row <= region.bottom; ++row) {
    for (int column = region.left; column <= region.right; ++column) {
      changed_.push_back({row, column, cells_[static_cast<std::size_t>(row) * geometry_.columns + column]});
    }
  }
}

std::string PictureRenderer::trueColourBytes(const std::vector<ChangedCell>& cells) const {
  std::string bytes;
  int nextRow = -1;
  int nextColumn = -1;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  bool coloured = false;
  for (const ChangedCell& changed : cells) {
    if (changed.row != nextRow || changed.column != nextColumn) bytes += moveTo(changed.row, changed.column);
    if (!coloured || changed.cell.foreground != foreground || changed.cell.background != background) {
      bytes += "\x1b[38;2;" + rgbParameters(changed.cell.foreground) + ";48;2;" +
               rgbParameters(changed.cell.background) + "m";
      foreground = changed.cell.foreground;
      background = changed.cell.background;
      coloured = true;
    }
    appendUtf8(bytes, changed.cell.symbol);
    nextRow = changed.row;
    nextColumn = changed.column + 1;
  }
  if (coloured) bytes += "\x1b[0m";
  return bytes;
}

}  // namespace platform

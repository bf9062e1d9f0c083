// The output is checked by decoding it: sixel through libsixel's own decoder, the kitty payload
// here (raw RGBA in base64), the cells by the colours chafa gives them.
#include "platform/terminal/picture_output.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

using pictures::Framebuffer;
using pictures::PixelRect;
using pictures::Rgb;

const TerminalGeometry Terminal80x25{80, 25, 8, 16};

// 320 x 200 in 16 colours: four coloured quarters and a white bar across the middle.
Framebuffer quarters() {
  Framebuffer framebuffer(320, 200, 16);
  pictures::Palette palette{};
  palette[1] = {255, 0, 0};
  palette[2] = {0, 200, 0};
  palette[3] = {0, 0, 255};
  palette[4] = {255, 255, 0};
  palette[5] = {255, 255, 255};
  framebuffer.setPalette(palette);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      std::uint8_t index = static_cast<std::uint8_t>(1 + (x >= 160) + 2 * (y >= 100));
      if (y >= 96 && y < 104) index = 5;
      framebuffer.set(x, y, index);
    }
  }
  return framebuffer;
}

struct Image {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<std::uint8_t> bytes;
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * channels;
    return {bytes[i], bytes[i + 1], bytes[i + 2]};
  }
};

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

// Every pixel of the image against the framebuffer pixel stretched over it, the image standing
// at terminal pixel (left, top) of a layout.
int mismatches(const Image& image, const PictureLayout& layout, const Framebuffer& framebuffer, int left, int top,
               int tolerance) {
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int sx = layout.sourceColumn(left + x);
      const int sy = layout.sourceRow(top + y);
      const Rgb expected = sx < 0 || sy < 0 ? Rgb{} : framebuffer.colour(sx, sy);
      if (!near(image.at(x, y), expected, tolerance)) ++wrong;
    }
  }
  return wrong;
}

std::string base64Decode(std::string_view text) {
  std::string out;
  int bits = 0;
  int value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= 'A' && c <= 'Z') digit = c - 'A';
    if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
    if (c >= '0' && c <= '9') digit = c - '0' + 52;
    if (c == '+') digit = 62;
    if (c == '/') digit = 63;
    if (digit < 0) continue;
    value = (value << 6) | digit;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((value >> bits) & 0xFF));
    }
  }
  return out;
}

int keyValue(std::string_view header, std::string_view key) {
  const auto at = header.find("," + std::string(key) + "=");
  if (at == std::string_view::npos) return -1;
  return std::atoi(std::string(header.substr(at + key.size() + 2)).c_str());
}

// The image of one kitty transmission starting at "ESC _ G a=T".
struct KittyImage {
  int id = -1;
  Image image;
};

KittyImage decodeKitty(std::string_view bytes) {
  KittyImage result;
  const auto begin = bytes.find("\x1b_Ga=T,");
  EXPECT_NE(begin, std::string_view::npos);
  if (begin == std::string_view::npos) return result;
  const auto headerEnd = bytes.find("\x1b\\", begin);
  const std::string header = "," + std::string(bytes.substr(begin + 4, headerEnd - begin - 4));
  result.id = keyValue(header, "i");
  EXPECT_EQ(keyValue(header, "f"), 32);
  EXPECT_EQ(keyValue(header, "C"), 1);
  EXPECT_EQ(keyValue(header, "q"), 2);
  result.image.width = keyValue(header, "s");
  result.image.height = keyValue(header, "v");
  result.image.channels = 4;
  // Each chunk is base64 on its own, with its own padding.
  std::string raw;
  std::size_t at = headerEnd + 2;
  constexpr std::string_view Chunk = "\x1b_Gm=1;";
  while (bytes.substr(at).starts_with(Chunk)) {
    const auto end = bytes.find("\x1b\\", at);
    raw += base64Decode(bytes.substr(at + Chunk.size(), end - at - Chunk.size()));
    at = end + 2;
  }
  EXPECT_TRUE(bytes.substr(at).starts_with("\x1b_Gm=0\x1b\\"));
  result.image.bytes.assign(raw.begin(), raw.end());
  EXPECT_EQ(result.image.bytes.size(), static_cast<std::size_t>(result.image.width) * result.image.height * 4);
  return result;
}

// The cursor position the bytes move to before their image: "ESC [ row ; column H".
std::pair<int, int> imagePosition(std::string_view bytes, std::string_view imageStart) {
  const auto image = bytes.find(imageStart);
  const auto move = bytes.rfind("\x1b[", image);
  int row = 0;
  int column = 0;
  EXPECT_EQ(std::sscanf(std::string(bytes.substr(move, image - move)).c_str(), "\x1b[%d;%dH", &row, &column), 2);
  return {row - 1, column - 1};
}

TEST(KittyOutput, SendsTheFramebufferPixelForPixelOverThe4By3Area) {
  const Framebuffer framebuffer = quarters();
  PictureRenderer renderer(PictureForm::Kitty, CellColours::TrueColour, true);
  const std::string bytes = renderer.show(framebuffer, Terminal80x25);
  EXPECT_TRUE(bytes.starts_with("\x1b[0;40m\x1b[2J")) << "the rest of the terminal goes black";
  EXPECT_NE(bytes.find("\x1b_Ga=d,d=A,q=2\x1b\\"), std::string::npos) << "an earlier picture goes";
  const KittyImage kitty = decodeKitty(bytes);
  EXPECT_EQ(kitty.id, 1);
  // 80 x 25 cells of 8 x 16 pixels: 640 x 400, the 4:3 area 533 x 400 from pixel 53, in the
  // cells 6 to 73.
  EXPECT_EQ(kitty.image.width, 68 * 8);
  EXPECT_EQ(kitty.image.height, 400);
  const auto [row, column] = imagePosition(bytes, "\x1b_Ga=T");
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 6);
  const PictureLayout layout(Terminal80x25, 320, 200);
  EXPECT_EQ(mismatches(kitty.image, layout, framebuffer, 6 * 8, 0, 0), 0);
  EXPECT_EQ(renderer.clearBytes(), "\x1b_Ga=d,d=A,q=2\x1b\\");
}

TEST(KittyOutput, ABlinkSendsOneSmallTileInPlaceOfTheLast) {
  Framebuffer framebuffer = quarters();
  PictureRenderer renderer(PictureForm::Kitty, CellColours::TrueColour, true);
  const std::size_t whole = renderer.show(framebuffer, Terminal80x25).size();
  const PixelRect spot{100, 40, 139, 59};
  for (int y = spot.top; y <= spot.bottom; ++y) {
    for (int x = spot.left; x <= spot.right; ++x) framebuffer.set(x, y, 0);
  }
  const std::string bytes = renderer.update(framebuffer, spot);
  EXPECT_TRUE(bytes.starts_with("\x1b_Ga=d,d=I,i=2,q=2\x1b\\"));
  const KittyImage tile = decodeKitty(bytes);
  EXPECT_EQ(tile.id, 2);
  const PictureLayout layout(Terminal80x25, 320, 200);
  const CellRect cells = layout.cellsCovering(spot);
  EXPECT_EQ(tile.image.width, cells.width() * 8);
  EXPECT_EQ(tile.image.height, cells.height() * 16);
  EXPECT_EQ(imagePosition(bytes, "\x1b_Ga=T"), std::make_pair(cells.top, cells.left));
  EXPECT_EQ(mismatches(tile.image, layout, framebuffer, cells.left * 8, cells.top * 16, 0), 0);
  EXPECT_LT(bytes.size() * 20, whole);
}

#ifdef SIXEL2PNG_PATH
// The sixel image of the bytes, decoded by sixel2png and read back through pngtopnm.
Image decodeSixel(std::string_view bytes) {
  const std::string base = testing::TempDir() + "picture_output_" + std::to_string(getpid());
  std::ofstream(base + ".six", std::ios::binary) << bytes.substr(bytes.find("\x1bP"));
  const std::string command = std::string(SIXEL2PNG_PATH) + " < " + base + ".six > " + base + ".png && pngtopnm " +
                              base + ".png > " + base + ".ppm";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream ppm(base + ".ppm", std::ios::binary);
  std::string magic;
  int maximum = 0;
  Image image;
  ppm >> magic >> image.width >> image.height >> maximum;
  ppm.get();
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maximum, 255);
  image.bytes.assign(std::istreambuf_iterator<char>(ppm), std::istreambuf_iterator<char>());
  EXPECT_EQ(image.bytes.size(), static_cast<std::size_t>(image.width) * image.height * 3);
  for (const char* extension : {".six", ".png", ".ppm"}) std::remove((base + extension).c_str());
  return image;
}

TEST(SixelOutput, DecodesToTheFramebufferWithinChafasColours) {
  const Framebuffer framebuffer = quarters();
  PictureRenderer renderer(PictureForm::Sixel, CellColours::TrueColour, true);
  const std::string bytes = renderer.show(framebuffer, Terminal80x25);
  const Image image = decodeSixel(bytes);
  // The last row is left out, so that the image never scrolls the terminal: 640 x 384 pixels,
  // the 4:3 area 512 x 384 from pixel 64, exactly the cells 8 to 71.
  EXPECT_EQ(renderer.geometry().rows, 24);
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 384);
  EXPECT_EQ(imagePosition(bytes, "\x1bP"), std::make_pair(0, 8));
  const PictureLayout layout(renderer.geometry(), 320, 200);
  EXPECT_EQ(mismatches(image, layout, framebuffer, 64, 0, 16), 0);
}

TEST(SixelOutput, ABlinkSendsTheTileOverTheHotSpot) {
  Framebuffer framebuffer = quarters();
  PictureRenderer renderer(PictureForm::Sixel, CellColours::TrueColour, true);
  renderer.show(framebuffer, Terminal80x25);
  const PixelRect spot{150, 90, 169, 109};
  for (int y = spot.top; y <= spot.bottom; ++y) {
    for (int x = spot.left; x <= spot.right; ++x) framebuffer.set(x, y, 0);
  }
  const std::string bytes = renderer.update(framebuffer, spot);
  const PictureLayout layout(renderer.geometry(), 320, 200);
  const CellRect cells = layout.cellsCovering(spot);
  EXPECT_EQ(imagePosition(bytes, "\x1bP"), std::make_pair(cells.top, cells.left));
  const Image tile = decodeSixel(bytes);
  EXPECT_EQ(tile.width, cells.width() * 8);
  EXPECT_GE(tile.height, cells.height() * 16) << "a whole number of sixel bands, none cut off";
  EXPECT_EQ(tile.height % 6, 0);
  EXPECT_EQ(mismatches(tile, layout, framebuffer, cells.left * 8, cells.top * 16, 16), 0);
}
#endif

// The colour a cell of one colour shows: a blank shows its background, a full block its foreground.
std::uint32_t shownColour(const PictureCell& cell) {
  if (cell.symbol == U' ') return cell.background;
  EXPECT_EQ(cell.symbol, U'\u2588') << "a cell of one colour is a blank or a full block";
  return cell.foreground;
}

std::uint32_t packed(Rgb colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

TEST(CellOutput, GivesEachCellTheColourOfThePictureUnderIt) {
  const Framebuffer framebuffer = quarters();
  PictureRenderer renderer(PictureForm::Cells, CellColours::TrueColour, true);
  renderer.show(framebuffer, Terminal80x25);
  const PictureLayout layout(Terminal80x25, 320, 200);
  const auto& cells = renderer.cells();
  ASSERT_EQ(cells.size(), 80u * 25u);
  // Cells wholly inside one quarter, and the black columns at both sides.
  const struct {
    int row, column;
    Rgb colour;
  } probes[] = {{2, 10, {255, 0, 0}}, {2, 60, {0, 200, 0}}, {20, 10, {0, 0, 255}}, {20, 60, {255, 255, 0}},
                {12, 1, {0, 0, 0}},   {12, 78, {0, 0, 0}}};
  for (const auto& probe : probes) {
    EXPECT_EQ(shownColour(cells[static_cast<std::size_t>(probe.row) * 80 + probe.column]), packed(probe.colour))
        << probe.row << "," << probe.column;
  }
  EXPECT_EQ(renderer.changedCells().size(), cells.size()) << "the first show sends every cell";
}

TEST(CellOutput, CellsInTheTerminalsPaletteCarryItsIndices) {
  PictureRenderer renderer(PictureForm::Cells, CellColours::Indexed256, true);
  renderer.show(quarters(), Terminal80x25);
  const auto& cells = renderer.cells();
  for (const PictureCell& cell : cells) {
    ASSERT_LT(cell.foreground, 256u);
    ASSERT_LT(cell.background, 256u);
  }
  // The red and the blue quarters in the xterm palette's colour cube.
  const PictureCell& red = cells[2 * 80 + 10];
  const PictureCell& blue = cells[20 * 80 + 10];
  EXPECT_TRUE(red.background == 196 || red.foreground == 196) << red.background << " " << red.foreground;
  EXPECT_TRUE(blue.background == 21 || blue.foreground == 21) << blue.background << " " << blue.foreground;
}

TEST(CellOutput, TheBandsBesideThePictureAreWhatChafaMakesOfBlack) {
  // A black picture: the cells beside it and the cells of it must look alike in every palette.
  Framebuffer framebuffer(320, 200, 2);
  for (const CellColours colours :
       {CellColours::Indexed8, CellColours::Indexed16, CellColours::Indexed256, CellColours::TrueColour}) {
    PictureRenderer renderer(PictureForm::Cells, colours, true);
    renderer.show(framebuffer, Terminal80x25);
    const PictureCell& band = renderer.cells()[12 * 80 + 1];
    const PictureCell& picture = renderer.cells()[12 * 80 + 40];
    EXPECT_EQ(band.symbol, U' ') << static_cast<int>(colours);
    EXPECT_EQ(shownColour(picture), band.background) << static_cast<int>(colours);
  }
}

TEST(CellOutput, AnUpdateChangesOnlyTheCellsOverTheRectangle) {
  Framebuffer framebuffer = quarters();
  PictureRenderer renderer(PictureForm::Cells, CellColours::Indexed256, true);
  renderer.show(framebuffer, Terminal80x25);
  const auto before = renderer.cells();
  const PixelRect spot{20, 20, 59, 49};
  for (int y = spot.top; y <= spot.bottom; ++y) {
    for (int x = spot.left; x <= spot.right; ++x) framebuffer.set(x, y, 0);
  }
  EXPECT_EQ(renderer.update(framebuffer, spot), "") << "cells in the palette are drawn by curses";
  const CellRect covering = PictureLayout(Terminal80x25, 320, 200).cellsCovering(spot);
  ASSERT_FALSE(renderer.changedCells().empty());
  for (const ChangedCell& changed : renderer.changedCells()) {
    EXPECT_TRUE(changed.row >= covering.top && changed.row <= covering.bottom && changed.column >= covering.left &&
                changed.column <= covering.right)
        << changed.row << "," << changed.column;
    EXPECT_NE(before[static_cast<std::size_t>(changed.row) * 80 + changed.column], changed.cell);
  }
  // Putting the spot back restores exactly the cells there were.
  const Framebuffer original = quarters();
  renderer.update(original, spot);
  EXPECT_EQ(renderer.cells(), before);
}

// 320 x 200 in 256 colours: bands of a few colours with a fine pattern in them, so that cells
// of blanks, blocks and mixed symbols alike repeat over the picture.
Framebuffer patterned() {
  Framebuffer framebuffer(320, 200, 256);
  pictures::Palette palette{};
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3)};
  framebuffer.setPalette(palette);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) framebuffer.set(x, y, static_cast<std::uint8_t>(y / 40 * 9 + ((x / 3 + y / 5) % 4 == 0 ? 1 : 0)));
  }
  return framebuffer;
}

TEST(CellOutput, ACellComesOutAsItLooksWhereverItIsRendered) {
  // Cells a whole number of chafa's 8 x 8 each way, and cells that are not.
  for (const TerminalGeometry& geometry : {Terminal80x25, TerminalGeometry{80, 25, 10, 20}}) {
    for (const Framebuffer& framebuffer : {quarters(), patterned()}) {
      SCOPED_TRACE(geometry.cellWidth);
      PictureRenderer renderer(PictureForm::Cells, CellColours::Indexed256, true);
      renderer.show(framebuffer, geometry);
      // The colour a blank or a full block does not show is the one it shows.
      for (const PictureCell& cell : renderer.cells()) {
        if (cell.symbol == U' ') ASSERT_EQ(cell.foreground, cell.background);
        if (cell.symbol == U'\u2588') ASSERT_EQ(cell.background, cell.foreground);
      }
      // Rendered again on their own, the cells over an unchanged rectangle are as they were.
      for (const PixelRect& spot : {PixelRect{20, 20, 59, 49}, PixelRect{150, 90, 170, 110}, PixelRect{0, 0, 319, 7}}) {
        renderer.update(framebuffer, spot);
        EXPECT_TRUE(renderer.changedCells().empty()) << renderer.changedCells().size() << " cells at " << spot.left;
      }
    }
  }
}

TEST(CellOutput, TrueColourBytesPlaceEachChangedCell) {
  Framebuffer framebuffer(320, 200, 2);
  pictures::Palette palette{};
  palette[1] = {10, 20, 30};
  framebuffer.setPalette(palette);
  PictureRenderer renderer(PictureForm::Cells, CellColours::TrueColour, false);
  renderer.show(framebuffer, Terminal80x25);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) framebuffer.set(x, y, 1);
  }
  const std::string bytes = renderer.update(framebuffer, framebuffer.bounds());
  EXPECT_NE(bytes.find("\x1b[1;7H"), std::string::npos);
  EXPECT_NE(bytes.find("48;2;10;20;30m"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\x1b[0m"));
  for (const char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII symbols only";
}

struct AreaCase {
  int width, height;
  PixelRect area;
};

TEST(PictureGeometry, TheAreaIsTheLargestCentred4By3) {
  const AreaCase cases[] = {{640, 400, {53, 0, 585, 399}},
                            {640, 480, {0, 0, 639, 479}},
                            {800, 1000, {0, 200, 799, 799}},
                            {4, 3, {0, 0, 3, 2}}};
  for (const auto& c : cases) EXPECT_EQ(fourByThreeArea(c.width, c.height), c.area) << c.width << "x" << c.height;
}

TEST(PictureGeometry, TheCellSizeComesFromThePixelsElseIsAssumed) {
  EXPECT_EQ(terminalGeometry(100, 30, 1000, 600), (TerminalGeometry{100, 30, 10, 20}));
  EXPECT_EQ(terminalGeometry(100, 30, 0, 0), (TerminalGeometry{100, 30, 8, 16}));
  EXPECT_EQ(geometryForForm(PictureForm::Sixel, Terminal80x25).rows, 24);
  EXPECT_EQ(geometryForForm(PictureForm::Kitty, Terminal80x25).rows, 25);
}

TEST(PictureGeometry, EachCellShowsThePixelsThatMapToIt) {
  const PictureLayout layout(Terminal80x25, 320, 200);  // the area is x 53..585 of 640 x 400
  EXPECT_TRUE(layout.pixelsInCell(0, 0).empty()) << "the black band on the left";
  EXPECT_TRUE(layout.pixelsInCell(24, 79).empty()) << "the black band on the right";
  EXPECT_TRUE(layout.pixelsInCell(25, 40).empty());
  EXPECT_TRUE(layout.pixelsInCell(-1, 40).empty());
  EXPECT_EQ(layout.pixelsInCell(0, 6), (PixelRect{0, 0, 1, 7})) << "the band's edge";
  EXPECT_EQ(layout.pixelsInCell(10, 40), (PixelRect{160, 80, 164, 87}));
  EXPECT_EQ(layout.pixelsInCell(24, 73), (PixelRect{318, 192, 319, 199}));
  // Along a row the cells show the whole width without a gap, and each cell is among those that
  // cellsCovering gives for what it shows.
  int nextLeft = 0;
  for (int column = 0; column < 80; ++column) {
    const PixelRect pixels = layout.pixelsInCell(12, column);
    if (pixels.empty()) continue;
    EXPECT_TRUE(pixels.left == nextLeft || pixels.left == nextLeft - 1) << column;
    nextLeft = pixels.right + 1;
    const CellRect cells = layout.cellsCovering(pixels);
    EXPECT_TRUE(cells.left <= column && column <= cells.right && cells.top <= 12 && 12 <= cells.bottom) << column;
  }
  EXPECT_EQ(nextLeft, 320);
}

}  // namespace
}  // namespace platform

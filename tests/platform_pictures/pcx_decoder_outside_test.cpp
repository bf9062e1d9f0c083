// Our decoding held against decoders that no one here wrote: files made by ppmtopcx, Pillow and
// ImageMagick (make_fixtures.sh), read back by pcxtoppm and Pillow, pixel for pixel and palette
// for palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pictures/display_types.h"
#include "platform/pictures/pcx_decoder.h"

namespace platform::pictures {
namespace {

// A picture as the outside readers saw it: colours without indices, stored row by row from the
// top.
struct Pixmap {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  // Does no bounds check. In a map 10 wide, (3, 2) is entry 2 * 10 + 3 = 23.
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::string fixture(const std::string& name) { return std::string(PCX_FIXTURE_DIR) + "/" + name; }

// A file that cannot be opened gives an empty string, which the caller catches by checking the
// size.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A binary PPM (P6, maxval 255) as both tools write it; empty when the file is not there.
std::optional<Pixmap> readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Pixmap map;
  // A missing file fails at the first extraction, so it takes the same way out as a header of
  // another kind.
  if (!(in >> magic >> map.width >> map.height >> maxval) || magic != "P6" || maxval != 255) return std::nullopt;
  // Exactly one whitespace byte parts the header from the pixels. Skipping more would swallow
  // pixel bytes that happen to equal a space or newline, which is also why the pixels are taken
  // with read and not with >>.
  in.get();
  for (int i = 0; i < map.width * map.height; ++i) {
    char rgb[3];
    if (!in.read(rgb, 3)) return std::nullopt;
    // char may be signed, so each byte is cast back to 0..255 before it becomes a colour.
    map.pixels.push_back({static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                          static_cast<std::uint8_t>(rgb[2])});
  }
  return map;
}

// The colour of palette nearest to colour, by plain search.
Rgb nearestByHand(const Palette& palette, int colours, Rgb colour) {
  // The squared distance is enough for ordering and stays in integers; its largest value, 3 * 255
  // * 255 = 195075, fits an int.
  auto distance = [&](const Rgb& p) {
    const int r = p.red - colour.red, g = p.green - colour.green, b = p.blue - colour.blue;
    return r * r + g * g + b * b;
  };
  Rgb best = palette[0];
  for (int i = 1; i < colours; ++i) {
    // The strict comparison keeps the lowest index on a tie. The decoder has to settle ties the
    // same way, or the pixel comparison fails where two different colours are equally near.
    if (distance(palette[static_cast<std::size_t>(i)]) < distance(best)) best = palette[static_cast<std::size_t>(i)];
  }
  return best;
}

struct OutsideCase {
  const char* name;
  int colours;      // of the framebuffer it is decoded into
  int paletteType;  // the display type whose palette is read from the file; -1: keep the default
};

// netpbm-24bit stands here twice, so that true colour is reduced once to 256 colours and once to
// 16.
constexpr OutsideCase Cases[] = {
    {"netpbm-1bit", 2, 6},         {"pillow-1bit", 2, 6},         {"netpbm-2bit-packed", 4, 0},
    {"netpbm-4bit-packed", 16, 7}, {"netpbm-4planes", 16, 7},     {"netpbm-8bit", 256, 8},
    {"pillow-8bit", 256, 8},       {"magick-8bit", 256, 8},       {"netpbm-24bit", 256, -1},
    {"pillow-24bit", 256, -1},     {"netpbm-24bit", 16, -1},
};

TEST(PcxAgainstOutsideDecoders, EveryPixelShowsTheColourTheyRead) {
  for (const OutsideCase& c : Cases) {
    SCOPED_TRACE(c.name);
    auto file = InputFile::open(fixture(std::string(c.name) + ".pcx"));
    ASSERT_TRUE(file) << "no fixture: did make_fixtures.sh run?";
    const auto header = readPcxHeader(*file);
    ASSERT_TRUE(header);
    // The framebuffer is as large as the window, so nothing is clipped and its size can be held
    // against the size the readers report.
    Framebuffer framebuffer(header->windowWidth(), header->windowHeight(), c.colours);
    // A palette has to be in place before the decode: the pixels of a 24-bit picture are matched
    // to the colours the framebuffer holds. It also remains in use when the file yields no
    // palette.
    framebuffer.setPalette(c.colours == 256 ? vgaPalette() : c.colours == 16 ? egaPalette() : monochromePalette());
    if (c.paletteType >= 0) {
      const auto palette = readPcxPalette(*file, *header, c.paletteType);
      if (palette) framebuffer.setPalette(*palette);
    }
    ASSERT_EQ(decodePcx(*file, *header, framebuffer), PcxError::None);
    int compared = 0;
    // Not every reader has an output for every file, so a missing one is skipped; the count
    // afterwards makes sure that at least one was compared.
    for (const char* reader : {".netpbm.ppm", ".pillow.ppm"}) {
      const auto expected = readPpm(fixture(std::string(c.name) + reader));
      if (!expected) continue;
      ++compared;
      ASSERT_EQ(expected->width, framebuffer.width()) << reader;
      ASSERT_EQ(expected->height, framebuffer.height()) << reader;
      for (int y = 0; y < expected->height; ++y) {
        for (int x = 0; x < expected->width; ++x) {
          // Colours are compared, not indices, since a PPM holds only colours. For the 24-bit
          // files the reader's exact colour is first reduced to the nearest in the palette.
          const Rgb want = c.paletteType >= 0 ? expected->at(x, y)
                                              : nearestByHand(framebuffer.palette(), c.colours, expected->at(x, y));
          ASSERT_EQ(framebuffer.colour(x, y), want) << reader << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GE(compared, 1);
  }
}

TEST(PcxAgainstOutsideDecoders, TrailingPaletteMatchesPillows) {
  for (const char* name : {"pillow-8bit", "magick-8bit", "netpbm-8bit"}) {
    SCOPED_TRACE(name);
    const std::string expected = slurp(fixture(std::string(name) + ".pillow.pal"));
    // 256 colours of 3 bytes. The check also keeps the loop below within the string: its last
    // index is 3 * 255 + 2 = 767.
    ASSERT_EQ(expected.size(), 768u);
    auto file = InputFile::open(fixture(std::string(name) + ".pcx"));
    ASSERT_TRUE(file);
    // Type 8 has 256 colours, so the palette comes from the end of the file and not from the 16
    // colours of the header.
    const auto palette = readPcxPalette(*file, *readPcxHeader(*file), 8);
    ASSERT_TRUE(palette);
    for (std::size_t i = 0; i < 256; ++i) {
      EXPECT_EQ((*palette)[i], (Rgb{static_cast<std::uint8_t>(expected[3 * i]), static_cast<std::uint8_t>(expected[3 * i + 1]),
                                    static_cast<std::uint8_t>(expected[3 * i + 2])}))
          << "colour " << i;
    }
  }
}

}  // namespace
}  // namespace platform::pictures

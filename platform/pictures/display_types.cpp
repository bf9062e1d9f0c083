#include "platform/pictures/display_types.h"

namespace platform::pictures {

namespace {

// A mode number per chip: Video Seven, Paradise, and the rest (Tseng or none).
int byChip(SuperVgaChip chip, int videoSeven, int paradise, int otherwise) {
  if (chip == SuperVgaChip::VideoSeven) return videoSeven;
  if (chip == SuperVgaChip::Paradise) return paradise;
  return otherwise;
}

int classify640x480(int planes, int bits, SuperVgaChip chip) {
  if (planes == 1 && bits == 1) return 6;
  if (planes == 4) return 7;
  if (bits == 8) return byChip(chip, 20, 17, 12);
  return -1;
}

// One pass of the classification for a size; the tests of each size are tried in order.
int classifySize(int width, int height, int planes, int bits, SuperVgaChip chip) {
  if (width == 320) {
    if (bits == 2) return 0;
    if (planes == 4) return 2;
    if (bits == 8) return 8;
    return -1;
  }
  if (width == 640 && height == 200) {
    if (planes == 1) return 1;
    if (planes == 4) return 3;
    return -1;
  }
  if (width == 640 && height == 350) {
    if (planes == 1 && bits == 1) return 4;
    if (planes == 4) return 5;
    if (bits == 8) return byChip(chip, 20, 17, 11);
    return -1;
  }
  if (width == 640 && height == 400) {
    if (planes == 1 && bits == 8 && chip == SuperVgaChip::VideoSeven) return 19;
    if (planes == 1 && bits == 8 && chip == SuperVgaChip::Paradise) return 16;
    return classify640x480(planes, bits, chip);
  }
  if (width == 640 && height == 480) return classify640x480(planes, bits, chip);
  if (width == 720 && height == 348) return 9;
  if (width == 800 && height == 600) {
    if (planes == 1 && bits == 1) return byChip(chip, 18, 15, 10);
    if (planes == 4) return byChip(chip, 18, 14, 10);
    if (bits == 8) return byChip(chip, 21, 17, 13);
    return -1;
  }
  return -1;
}

Rgb fromSixBits(int red, int green, int blue) {
  // The VGA's DAC holds 6 bits a primary; spreading the top bits into the bottom ones maps 63 to 255.
  const auto widen = [](int v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); };
  return {widen(red), widen(green), widen(blue)};
}

}  // namespace

const DisplayType* findDisplayType(int type) {
  if (type < 0 || type >= DisplayTypeCount) return nullptr;
  return &DisplayTypes[static_cast<std::size_t>(type)];
}

int classifyPcx(const PcxHeader& header, SuperVgaChip chip) {
  const int planes = header.planes() == 3 ? 4 : header.planes();
  const int bits = header.bitsPerPixel();
  const int byResolution =
      classifySize(header.horizontalResolution(), header.verticalResolution(), planes, bits, chip);
  if (byResolution >= 0) return byResolution;
  return classifySize(header.windowWidth(), header.windowHeight(), planes, bits, chip);
}

Framebuffer framebufferFor(int type) {
  const DisplayType* mode = findDisplayType(type);
  if (!mode) return Framebuffer();
  Framebuffer framebuffer(mode->width, mode->height, mode->colours);
  framebuffer.setPalette(defaultPalette(type));
  return framebuffer;
}

// The four colours the BIOS sets for the 320 x 200 CGA mode: palette 1 at high intensity
// (colour select register 30h), over a black background.
Palette cgaPalette() {
  Palette colours{};
  colours[1] = {0x55, 0xFF, 0xFF};
  colours[2] = {0xFF, 0x55, 0xFF};
  colours[3] = {0xFF, 0xFF, 0xFF};
  return colours;
}

// The sixteen colours of the IBM colour display as the EGA and VGA show them by default: each
// primary at two thirds (AAh) plus a third (55h) of all three for the bright half, except that
// colour 6 has its green halved to give brown instead of dark yellow.
Palette egaPalette() {
  Palette colours{};
  for (int i = 0; i < 16; ++i) {
    const int bright = i & 8 ? 0x55 : 0;
    colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>((i & 4 ? 0xAA : 0) + bright),
                                             static_cast<std::uint8_t>((i & 2 ? 0xAA : 0) + bright),
                                             static_cast<std::uint8_t>((i & 1 ? 0xAA : 0) + bright)};
  }
  colours[6] = {0xAA, 0x55, 0x00};
  return colours;
}

// The VGA BIOS's default 256 colours (mode 13h): the sixteen EGA colours, sixteen greys, then nine
// rings of 24 hues (three intensities times three saturations) running blue, magenta, red,
// yellow, green, cyan and back, and eight blacks at the end. Values are the DAC's 6-bit levels.
Palette vgaPalette() {
  Palette colours = egaPalette();
  constexpr std::array<int, 16> Greys{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (std::size_t i = 0; i < Greys.size(); ++i) colours[16 + i] = fromSixBits(Greys[i], Greys[i], Greys[i]);
  // The five levels of each ring, from none of a primary to all of it.
  constexpr std::array<std::array<int, 5>, 9> Rings{{
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16},
  }};
  // Each hue as the level index of red, green and blue.
  constexpr std::array<std::array<int, 3>, 24> Hues{{
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
  }};
  std::size_t at = 32;
  for (const auto& levels : Rings) {
    for (const auto& hue : Hues) {
      colours[at++] = fromSixBits(levels[static_cast<std::size_t>(hue[0])], levels[static_cast<std::size_t>(hue[1])],
                                  levels[static_cast<std::size_t>(hue[2])]);
    }
  }
  return colours;
}

// Black and white: what the two-colour modes show before a file says otherwise.
Palette monochromePalette() {
  Palette colours{};
  colours[1] = {0xFF, 0xFF, 0xFF};
  return colours;
}

Palette defaultPalette(int type) {
  const DisplayType* mode = findDisplayType(type);
  if (!mode) return Palette{};
  switch (mode->colours) {
    case 4: return cgaPalette();
    case 16: return egaPalette();
    case 256: return vgaPalette();
    default: return monochromePalette();
  }
}

}  // namespace platform::pictures

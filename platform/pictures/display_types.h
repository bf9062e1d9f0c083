// The 22 display modes of the picture kit, numbered as documents and history entries know them,
// the classification of a PCX file into one of them, and the framebuffer and default colours of
// each mode.
#pragma once

#include <array>
#include <string_view>

#include "platform/pictures/framebuffer.h"
#include "platform/pictures/graphics_config.h"
#include "platform/pictures/pcx_header.h"

namespace platform::pictures {

struct DisplayType {
  int number;
  int width;
  int height;
  int colours;
  // Bits per pixel times planes of the mode: what a captured rectangle costs per pixel.
  int depth;
  std::string_view name;
};

inline constexpr int DisplayTypeCount = 22;

inline constexpr std::array<DisplayType, DisplayTypeCount> DisplayTypes{{
    {0, 320, 200, 4, 2, "CGA 320 x 200, 4 colours"},
    {1, 640, 200, 2, 1, "CGA 640 x 200, 2 colours"},
    {2, 320, 200, 16, 4, "EGA 320 x 200, 16 colours"},
    {3, 640, 200, 16, 4, "EGA 640 x 200, 16 colours"},
    {4, 640, 350, 2, 1, "EGA 640 x 350, 2 colours"},
    {5, 640, 350, 16, 4, "EGA 640 x 350, 16 colours"},
    {6, 640, 480, 2, 1, "VGA 640 x 480, 2 colours"},
    {7, 640, 480, 16, 4, "VGA 640 x 480, 16 colours"},
    {8, 320, 200, 256, 8, "VGA 320 x 200, 256 colours"},
    {9, 720, 348, 2, 1, "Hercules 720 x 348, 2 colours"},
    {10, 800, 600, 16, 4, "Tseng 800 x 600, 16 colours"},
    {11, 640, 350, 256, 8, "Tseng 640 x 350, 256 colours"},
    {12, 640, 480, 256, 8, "Tseng 640 x 480, 256 colours"},
    {13, 800, 600, 256, 8, "Tseng 800 x 600, 256 colours"},
    {14, 800, 600, 16, 4, "Paradise 800 x 600, 16 colours"},
    {15, 800, 600, 2, 1, "Paradise 800 x 600, 2 colours"},
    {16, 640, 400, 256, 8, "Paradise 640 x 400, 256 colours"},
    {17, 640, 480, 256, 8, "Paradise 640 x 480, 256 colours"},
    {18, 800, 600, 16, 4, "Video Seven 800 x 600, 16 colours"},
    {19, 640, 400, 256, 8, "Video Seven 640 x 400, 256 colours"},
    {20, 640, 480, 256, 8, "Video Seven 640 x 480, 256 colours"},
    {21, 800, 600, 256, 8, "Video Seven 800 x 600, 256 colours"},
}};

// The mode numbered type; nullptr outside 0 to 21.
const DisplayType* findDisplayType(int type);

// The mode a file was made for, from its planes (3 counts as 4), bits per pixel and size, with
// the chip found at start-up choosing among the super-VGA modes. The size is first taken from
// the resolution fields, then from the window; -1 when neither fits a mode.
int classifyPcx(const PcxHeader& header, SuperVgaChip chip);

// The mode's framebuffer: its size and colour count, every pixel 0, the mode's default colours.
// Empty (0 x 0) for a number outside 0 to 21.
Framebuffer framebufferFor(int type);

// The colours a mode starts with before a file sets its own.
Palette cgaPalette();
Palette egaPalette();
Palette vgaPalette();
Palette monochromePalette();
Palette defaultPalette(int type);

}  // namespace platform::pictures

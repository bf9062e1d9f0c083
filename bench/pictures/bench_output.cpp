// bench_output: how long a framebuffer takes to become terminal output in each form, and how many
// bytes one blink step of a hot spot sends. Prints "name value" lines for bench/run.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/terminal/picture_output.h"

namespace {

using platform::CellColours;
using platform::PictureForm;
using platform::PictureRenderer;
using platform::pictures::Framebuffer;

// 320 x 200 in 256 colours, every index used: the densest output a mode gives.
Framebuffer testPicture() {
  Framebuffer framebuffer(320, 200, 256);
  platform::pictures::Palette palette{};
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>((i * 7) & 0xFF)};
  }
  framebuffer.setPalette(palette);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) framebuffer.set(x, y, static_cast<std::uint8_t>((x / 4 + y / 4 * 3) & 0xFF));
  }
  return framebuffer;
}

// Curses sends cells in the palette itself: counted at the most one cell can take, its move, its
// two colours and a three-byte symbol.
std::size_t cursesBytes(std::size_t cells) {
  return cells * std::string("\x1b[25;80H\x1b[38;5;255;48;5;255m\xe2\x96\x88").size();
}

void measure(const char* name, PictureForm form, CellColours colours) {
  Framebuffer picture = testPicture();
  const platform::TerminalGeometry terminal{80, 25, 8, 16};
  PictureRenderer renderer(form, colours, true);
  double best = 1e9;
  std::size_t bytes = 0;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    bytes = renderer.show(picture, terminal).size();
    if (form == PictureForm::Cells && colours != CellColours::TrueColour) bytes = cursesBytes(renderer.changedCells().size());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  // A hot spot of 40 x 20 pixels put to colour 0, as one blink step does.
  const platform::pictures::PixelRect spot{100, 60, 139, 79};
  for (int y = spot.top; y <= spot.bottom; ++y) {
    for (int x = spot.left; x <= spot.right; ++x) picture.set(x, y, 0);
  }
  std::size_t blinkBytes = renderer.update(picture, spot).size();
  const bool throughCurses = form == PictureForm::Cells && colours != CellColours::TrueColour;
  if (throughCurses) blinkBytes = cursesBytes(renderer.changedCells().size());
  std::printf("%s_output_ms %.2f\n%s_output_bytes %zu\n%s_blink_bytes %zu\n", name, best * 1000, name, bytes, name,
              blinkBytes);
}

}  // namespace

int main() {
  measure("kitty", PictureForm::Kitty, CellColours::TrueColour);
  measure("sixel", PictureForm::Sixel, CellColours::TrueColour);
  measure("cells256", PictureForm::Cells, CellColours::Indexed256);
  measure("cells24bit", PictureForm::Cells, CellColours::TrueColour);
  return 0;
}

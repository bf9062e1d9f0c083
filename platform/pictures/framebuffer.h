// The pixels of one picture mode: width x height palette indices, row by row, and the palette
// that gives each index its colour. Everything that shows a picture draws into a framebuffer; the
// terminal layer turns it into what the terminal can show. The largest mode is 800 x 600, so a
// framebuffer never holds more than 480,000 pixels, whatever a file claims.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::pictures {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 256>;

// A rectangle of pixels, both corners included.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool empty() const { return right < left || bottom < top; }
  bool operator==(const PixelRect&) const = default;
};

inline constexpr int LargestWidth = 800;
inline constexpr int LargestHeight = 600;

class Framebuffer {
 public:
  Framebuffer() = default;
  // width and height are clamped to the largest mode; colours is 2, 4, 16 or 256. Every pixel
  // starts as index 0, every palette entry black.
  Framebuffer(int width, int height, int colours);

  int width() const { return width_; }
  int height() const { return height_; }
  int colours() const { return colours_; }
  PixelRect bounds() const { return {0, 0, width_ - 1, height_ - 1}; }

  // Index 0 outside the framebuffer; a pixel set outside it is dropped, an index is taken modulo
  // the colour count.
  std::uint8_t at(int x, int y) const;
  void set(int x, int y, std::uint8_t index);
  std::span<const std::uint8_t> row(int y) const;
  std::span<std::uint8_t> row(int y);

  const Palette& palette() const { return palette_; }
  void setPalette(const Palette& palette) { palette_ = palette; }
  // The colour shown at (x, y).
  Rgb colour(int x, int y) const { return palette_[at(x, y)]; }

  bool operator==(const Framebuffer&) const = default;

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_ = 0;
  int height_ = 0;
  int colours_ = 2;
  std::vector<std::uint8_t> pixels_;
  Palette palette_{};
};

}  // namespace platform::pictures

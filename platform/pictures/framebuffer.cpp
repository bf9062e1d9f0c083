/*
 * Keeps a picture as one row-by-row array of palette indices, sized once at construction.
 * Single-pixel access checks bounds, while the row spans give bulk code direct access to a whole
 * line.
 */
#include "platform/pictures/framebuffer.h"

#include <algorithm>

namespace platform::pictures {

// Any other colour count becomes 2, so the count stays a power of two, as the mask in
// CapturedImage::putXor needs. pixels_ is declared after the clamped sizes it is computed from.
Framebuffer::Framebuffer(int width, int height, int colours)
    : width_(std::clamp(width, 0, LargestWidth)),
      height_(std::clamp(height, 0, LargestHeight)),
      colours_(colours == 4 || colours == 16 || colours == 256 ? colours : 2),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::uint8_t Framebuffer::at(int x, int y) const {
  return inside(x, y) ? pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)]
                      : 0;
}

void Framebuffer::set(int x, int y, std::uint8_t index) {
  if (!inside(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      static_cast<std::uint8_t>(index % colours_);
}

std::span<const std::uint8_t> Framebuffer::row(int y) const {
  if (y < 0 || y >= height_) return {};
  return std::span<const std::uint8_t>(pixels_).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                                         static_cast<std::size_t>(width_));
}

// Writes through this span bypass the modulo in set, so callers must keep each index below
// colours_ themselves.
std::span<std::uint8_t> Framebuffer::row(int y) {
  if (y < 0 || y >= height_) return {};
  return std::span<std::uint8_t>(pixels_).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                                   static_cast<std::size_t>(width_));
}

}  // namespace platform::pictures

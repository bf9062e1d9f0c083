#include "platform/pictures/captured_image.h"

#include <algorithm>

namespace platform::pictures {

long captureBytes(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return 0;
  return 128 + long{height} * depth * (width / 8 + 2);
}

bool captureFits(int width, int height, int depth) { return captureBytes(width, height, depth) <= CaptureLimit; }

int depthForColours(int colours) {
  int depth = 1;
  while ((1 << depth) < colours && depth < 8) depth *= 2;
  return depth;
}

bool CapturedImage::capture(const Framebuffer& framebuffer, PixelRect rect) {
  kept_ = PixelRect{};
  depth_ = depthForColours(framebuffer.colours());
  if (rect.empty() || !captureFits(rect.width(), rect.height(), depth_)) return false;
  const PixelRect bounds = framebuffer.bounds();
  const PixelRect clipped{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                          std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
  if (clipped.empty()) return false;
  kept_ = clipped;
  // Packed rows cost height x (width x depth / 8 + 1) bytes at most, under the measure.
  stride_ = (clipped.width() * depth_ + 7) / 8;
  std::fill_n(bytes_.begin(), stride_ * clipped.height(), std::uint8_t{0});
  const int perByte = 8 / depth_;
  for (int y = 0; y < clipped.height(); ++y) {
    for (int x = 0; x < clipped.width(); ++x) {
      const int value = framebuffer.at(clipped.left + x, clipped.top + y);
      const int shift = (perByte - 1 - x % perByte) * depth_;
      bytes_[static_cast<std::size_t>(y * stride_ + x / perByte)] |= static_cast<std::uint8_t>(value << shift);
    }
  }
  return true;
}

std::uint8_t CapturedImage::pixel(int x, int y) const {
  if (kept_.empty() || x < 0 || y < 0 || x >= kept_.width() || y >= kept_.height()) return 0;
  const int perByte = 8 / depth_;
  const int shift = (perByte - 1 - x % perByte) * depth_;
  return static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(y * stride_ + x / perByte)] >> shift &
                                   ((1 << depth_) - 1));
}

void CapturedImage::putXor(Framebuffer& framebuffer, int left, int top) const {
  for (int y = 0; y < kept_.height(); ++y) {
    for (int x = 0; x < kept_.width(); ++x) {
      // Framebuffer::set drops what falls outside, which clips the put.
      framebuffer.set(left + x, top + y, static_cast<std::uint8_t>(framebuffer.at(left + x, top + y) ^ pixel(x, y)));
    }
  }
}

}  // namespace platform::pictures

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
    // The clipped rectangle lies inside the framebuffer: its rows are read directly.
    const std::uint8_t* source = framebuffer.row(clipped.top + y).data() + clipped.left;
    std::uint8_t* packed = bytes_.data() + y * stride_;
    for (int x = 0; x < clipped.width(); ++x) {
      const int shift = (perByte - 1 - x % perByte) * depth_;
      packed[x / perByte] |= static_cast<std::uint8_t>(source[x] << shift);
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
  if (kept_.empty()) return;
  // The kept pixels that fall inside the framebuffer, from the kept rectangle's top-left: the
  // rest are dropped, which clips the put.
  const int firstX = std::max(0, -left);
  const int firstY = std::max(0, -top);
  const int endX = std::min(kept_.width(), framebuffer.width() - left);
  const int endY = std::min(kept_.height(), framebuffer.height() - top);
  const int perByte = 8 / depth_;
  const int mask = (1 << depth_) - 1;
  for (int y = firstY; y < endY; ++y) {
    std::uint8_t* target = framebuffer.row(top + y).data();
    const std::uint8_t* packed = bytes_.data() + y * stride_;
    for (int x = firstX; x < endX; ++x) {
      const int shift = (perByte - 1 - x % perByte) * depth_;
      std::uint8_t& pixel = target[left + x];
      pixel = static_cast<std::uint8_t>((pixel ^ (packed[x / perByte] >> shift & mask)) % framebuffer.colours());
    }
  }
}

}  // namespace platform::pictures

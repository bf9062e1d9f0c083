#include "platform/pictures/captured_image.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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

namespace {

// Rows are packed and unpacked with the depth known to the compiler: the pixel's place in its
// byte is then a mask and a shift, and a row of 8-bit pixels a plain copy. A blink at every frame
// and the fuzzing both spend most of their time here.
template <int Depth>
void packRow(const std::uint8_t* source, int width, std::uint8_t* packed) {
  constexpr int PerByte = 8 / Depth;
  if constexpr (Depth == 8) {
    std::copy_n(source, width, packed);
  } else {
    for (int x = 0; x < width; ++x) {
      const int shift = (PerByte - 1 - x % PerByte) * Depth;
      packed[x / PerByte] |= static_cast<std::uint8_t>(source[x] << shift);
    }
  }
}

// The kept pixels firstX to endX - 1 of one row packed below 8 bits, one a byte, from out[0] on.
template <int Depth>
void unpackRow(const std::uint8_t* packed, int firstX, int endX, std::uint8_t* out) {
  constexpr int PerByte = 8 / Depth;
  constexpr int Mask = (1 << Depth) - 1;
  for (int x = firstX; x < endX; ++x) {
    const int shift = (PerByte - 1 - x % PerByte) * Depth;
    *out++ = static_cast<std::uint8_t>(packed[x / PerByte] >> shift & Mask);
  }
}

// target = (target ^ pixels) & wrap over count bytes, eight at a time: exclusive-or and the mask
// treat each byte of a word alike.
void xorRow(std::uint8_t* target, const std::uint8_t* pixels, int count, std::uint8_t wrap) {
  const std::uint64_t wordWrap = wrap * std::uint64_t{0x0101010101010101};
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    std::uint64_t word = 0;
    std::uint64_t put = 0;
    std::memcpy(&word, target + x, 8);
    std::memcpy(&put, pixels + x, 8);
    word = (word ^ put) & wordWrap;
    std::memcpy(target + x, &word, 8);
  }
  for (; x < count; ++x) target[x] = static_cast<std::uint8_t>((target[x] ^ pixels[x]) & wrap);
}

template <typename Action>
void withDepth(int depth, Action action) {
  switch (depth) {
    case 1: action(std::integral_constant<int, 1>{}); break;
    case 2: action(std::integral_constant<int, 2>{}); break;
    case 4: action(std::integral_constant<int, 4>{}); break;
    default: action(std::integral_constant<int, 8>{}); break;
  }
}

}  // namespace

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
  withDepth(depth_, [&](auto depth) {
    for (int y = 0; y < clipped.height(); ++y) {
      // The clipped rectangle lies inside the framebuffer: its rows are read directly.
      const std::uint8_t* source = framebuffer.row(clipped.top + y).data() + clipped.left;
      packRow<depth()>(source, clipped.width(), bytes_.data() + y * stride_);
    }
  });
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
  if (firstX >= endX) return;
  // A colour count is a power of two, so the index wraps by a mask.
  const auto wrap = static_cast<std::uint8_t>(framebuffer.colours() - 1);
  std::array<std::uint8_t, LargestWidth> unpacked{};
  withDepth(depth_, [&](auto depth) {
    for (int y = firstY; y < endY; ++y) {
      const std::uint8_t* packed = bytes_.data() + y * stride_;
      const std::uint8_t* pixels = packed + firstX;  // 8-bit rows are the pixels themselves
      if constexpr (depth() != 8) {
        unpackRow<depth()>(packed, firstX, endX, unpacked.data());
        pixels = unpacked.data();
      }
      xorRow(framebuffer.row(top + y).data() + left + firstX, pixels, endX - firstX, wrap);
    }
  });
}

}  // namespace platform::pictures

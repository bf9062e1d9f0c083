// A rectangle of a framebuffer kept aside, as the blink of a hot spot needs it: put back with
// exclusive-or over the same pixels it turns them all to colour 0, and put again it restores them.
// The capture holds its pixels packed at the mode's depth in a fixed buffer of the size the
// region file allows, so capturing and blinking never allocate.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pictures/framebuffer.h"

namespace platform::pictures {

inline constexpr int CaptureLimit = 8192;

// What a captured rectangle of width x height pixels at depth bits a pixel costs:
// 128 + height x depth x (width div 8 + 2) bytes; 0 for an empty rectangle.
long captureBytes(int width, int height, int depth);
bool captureFits(int width, int height, int depth);

// Bits a pixel of a framebuffer of that many colours: 1, 2, 4 or 8.
int depthForColours(int colours);

class CapturedImage {
 public:
  // Keeps the pixels of rect, clipped to the framebuffer; false (and nothing kept) when rect's
  // size measure is over the limit or nothing of it lies inside the framebuffer.
  bool capture(const Framebuffer& framebuffer, PixelRect rect);
  // Exclusive-ors the kept pixels into framebuffer with their top-left at (left, top), clipped.
  void putXor(Framebuffer& framebuffer, int left, int top) const;

  // The part of the asked rectangle that was kept; empty before a capture.
  const PixelRect& kept() const { return kept_; }
  std::uint8_t pixel(int x, int y) const;  // x, y from the kept rectangle's top-left

 private:
  PixelRect kept_;
  int depth_ = 1;
  int stride_ = 0;
  std::array<std::uint8_t, CaptureLimit> bytes_{};
};

}  // namespace platform::pictures

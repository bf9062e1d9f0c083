/*
 * Checks the capture of a framebuffer rectangle that makes a hot spot blink: its size in bytes,
 * its limit, and its XOR back onto the pixels. capture() has to succeed before putXor() has an
 * image to put. The tests compare with a copy of the framebuffer taken beforehand, so changes
 * outside the rectangle show up too.
 */
#include "platform/pictures/captured_image.h"

#include <gtest/gtest.h>

#include "platform/pictures/display_types.h"

namespace platform::pictures {
namespace {

// The size is 128 + height x bits x (width div 8 + 2): for 100 x 9 at 8 bits, 12 + 2 gives the 14.
TEST(CaptureSize, MeasureAndLimit) {
  EXPECT_EQ(captureBytes(100, 9, 8), 128 + 9 * 8 * 14);
  EXPECT_TRUE(captureFits(100, 9, 8));
  EXPECT_EQ(captureBytes(200, 50, 8), 128 + 50 * 8 * 27);
  EXPECT_FALSE(captureFits(200, 50, 8));
  EXPECT_EQ(captureBytes(7, 1, 1), 128 + 1 * 1 * 2);  // width div 8 rounds down
  // The limit itself fits: 128 + 8064 bytes.
  EXPECT_TRUE(captureFits(8 * 2 - 1, 8064 / (4 * 3), 4));
  // One more row adds 4 x 3 = 12 bytes, giving 8204 against the limit of 8192.
  EXPECT_FALSE(captureFits(8 * 2 - 1, 8064 / (4 * 3) + 1, 4));
}

// A framebuffer of a mode with every pixel a different mix of its coordinates.
Framebuffer patterned(int type) {
  Framebuffer fb = framebufferFor(type);
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) fb.set(x, y, static_cast<std::uint8_t>(x * 7 + y * 13 + 1));
  }
  return fb;
}

// A pixel XORed with its own captured value becomes 0, and a second put at the same place restores
// it. That holds only if the pixels aren't redrawn between the two puts.
TEST(CapturedImage, BlinkTurnsTheRectangleToColourZeroAndBackAtEveryDepth) {
  for (const int type : {0, 1, 7, 8}) {
    SCOPED_TRACE(type);
    Framebuffer fb = patterned(type);
    const Framebuffer before = fb;
    const PixelRect spot{5, 3, 5 + 20, 3 + 9};
    CapturedImage image;
    ASSERT_TRUE(image.capture(fb, spot));
    image.putXor(fb, spot.left, spot.top);
    for (int y = 0; y < fb.height(); ++y) {
      for (int x = 0; x < fb.width(); ++x) {
        const bool inside = x >= spot.left && x <= spot.right && y >= spot.top && y <= spot.bottom;
        ASSERT_EQ(fb.at(x, y), inside ? 0 : before.at(x, y)) << x << "," << y;
      }
    }
    image.putXor(fb, spot.left, spot.top);
    EXPECT_EQ(fb, before);
  }
}

TEST(CapturedImage, RefusesOversizeAndClipsToTheFramebuffer) {
  Framebuffer fb = patterned(8);
  CapturedImage image;
  EXPECT_FALSE(image.capture(fb, {0, 0, 199, 49}));
  EXPECT_TRUE(image.kept().empty());
  EXPECT_FALSE(image.capture(fb, {400, 300, 409, 309})) << "wholly outside 320 x 200";
  EXPECT_FALSE(image.capture(fb, {9, 9, 8, 8}));
  // Only 5 x 5 pixels lie inside 320 x 200, and pixel() counts from the corner of that kept part.
  ASSERT_TRUE(image.capture(fb, {315, 195, 324, 204}));
  EXPECT_EQ(image.kept(), (PixelRect{315, 195, 319, 199}));
  EXPECT_EQ(image.pixel(4, 4), fb.at(319, 199));
  const Framebuffer before = fb;
  image.putXor(fb, 315, 195);
  EXPECT_EQ(fb.at(319, 199), 0);
  EXPECT_EQ(fb.at(314, 199), before.at(314, 199));
  // The put before left this pixel at 0, so XOR with the image's first pixel gives that pixel's
  // own value, the one captured at (315, 195).
  image.putXor(fb, 318, 198);  // partly outside: only what falls inside changes
  EXPECT_EQ(fb.at(318, 198), before.at(315, 195));
}

}  // namespace
}  // namespace platform::pictures

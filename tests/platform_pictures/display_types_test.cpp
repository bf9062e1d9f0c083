/*
 * Checks how a PCX header is matched to a display type number and what each type brings with it
 * once chosen. Cases are turned into header bytes, parsed by PcxHeader::fromBytes and handed to
 * classifyPcx together with a super-VGA chip. The other tests walk the DisplayTypes table, holding
 * depth, colours, framebuffer and default palette to one another, and then pin single palette
 * entries. The tests share no state.
 */
#include "platform/pictures/display_types.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/pcx_bytes.h"

namespace platform::pictures {
namespace {

struct ClassifyCase {
  int resolutionWidth, resolutionHeight;  // the resolution fields
  int windowWidth, windowHeight;          // the window, from (0,0)
  int planes, bits;
  SuperVgaChip chip;
  int type;
};

// Writes the case out as header bytes and parses them again, so classifyPcx sees what a file would
// give it. The far corner of the window is inclusive: a width of 640 is stored as xmax 639. The
// result of fromBytes is dereferenced unchecked, so each case has to make a header that it
// accepts.
PcxHeader header(const ClassifyCase& c) {
  const std::string bytes = pcx_testing::headerBytes(
      {.bits = c.bits, .planes = c.planes, .xmax = c.windowWidth - 1, .ymax = c.windowHeight - 1,
       .horizontalResolution = c.resolutionWidth, .verticalResolution = c.resolutionHeight});
  return *PcxHeader::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(Classification, FollowsTheTestsOfEachSizeInOrder) {
  using enum SuperVgaChip;
  // The window is 1 x 1 where the resolution is meant to decide, so that it cannot supply the
  // match itself. In {640, 200, 320, 200, 2, 8} two planes of 8 bits fit no 640 x 200 type, so the
  // 320 x 200 window is tried next and gives 8.
  const ClassifyCase cases[] = {
      // 320 wide, any height: 2 bits before 4 planes before 8 bits.
      {320, 200, 1, 1, 1, 2, None, 0},
      {320, 123, 1, 1, 4, 1, None, 2},
      {320, 9999, 1, 1, 1, 8, None, 8},
      {320, 200, 1, 1, 4, 2, None, 0},
      {320, 200, 1, 1, 1, 1, None, -1},
      {640, 200, 1, 1, 1, 1, None, 1},
      {640, 200, 1, 1, 1, 8, None, 1},
      {640, 200, 1, 1, 3, 1, None, 3},  // 3 planes count as 4
      {640, 350, 1, 1, 1, 1, None, 4},
      {640, 350, 1, 1, 4, 1, None, 5},
      {640, 350, 1, 1, 1, 8, None, 11},
      {640, 350, 1, 1, 1, 8, Paradise, 17},
      {640, 350, 1, 1, 1, 8, VideoSeven, 20},
      {640, 350, 1, 1, 1, 4, None, -1},
      {640, 400, 1, 1, 1, 8, VideoSeven, 19},
      {640, 400, 1, 1, 1, 8, Paradise, 16},
      {640, 400, 1, 1, 1, 8, Tseng, 12},  // no 640 x 400 Tseng mode: the 640 x 480 tests
      {640, 400, 1, 1, 1, 8, None, 12},
      {640, 400, 1, 1, 4, 1, VideoSeven, 7},
      {640, 480, 1, 1, 1, 1, None, 6},
      {640, 480, 1, 1, 4, 1, None, 7},
      {640, 480, 1, 1, 1, 8, None, 12},
      {640, 480, 1, 1, 1, 8, Tseng, 12},
      {640, 480, 1, 1, 1, 8, Paradise, 17},
      {640, 480, 1, 1, 1, 8, VideoSeven, 20},
      {720, 348, 1, 1, 4, 4, None, 9},  // any depth
      {800, 600, 1, 1, 1, 1, None, 10},
      {800, 600, 1, 1, 1, 1, Paradise, 15},
      {800, 600, 1, 1, 1, 1, VideoSeven, 18},
      {800, 600, 1, 1, 4, 1, Paradise, 14},
      {800, 600, 1, 1, 4, 1, VideoSeven, 18},
      {800, 600, 1, 1, 3, 8, Tseng, 10},
      {800, 600, 1, 1, 1, 8, None, 13},
      {800, 600, 1, 1, 1, 8, Paradise, 17},
      {800, 600, 1, 1, 1, 8, VideoSeven, 21},
      // Nothing in the resolution fields (or dots per inch there): the window decides.
      {300, 300, 640, 480, 1, 8, None, 12},
      {0, 0, 800, 600, 1, 1, None, 10},
      {0, 0, 320, 200, 1, 8, None, 8},
      {72, 72, 640, 200, 4, 1, None, 3},
      // The resolution fields win over the window when they fit.
      {640, 480, 320, 200, 1, 8, None, 12},
      // A size of the table whose tests all fail falls through to the window.
      {640, 200, 320, 200, 2, 8, None, 8},
      {100, 100, 100, 100, 1, 8, None, -1},
      {0, 0, 640, 480, 2, 2, None, -1},
  };
  for (const ClassifyCase& c : cases) {
    EXPECT_EQ(classifyPcx(header(c), c.chip), c.type)
        << c.resolutionWidth << "x" << c.resolutionHeight << " window " << c.windowWidth << "x"
        << c.windowHeight << " planes " << c.planes << " bits " << c.bits << " chip " << static_cast<int>(c.chip);
  }
}

TEST(Classification, WindowBelowItsOriginFitsNothing) {
  // The width comes to 379 - 700 + 1 = -320. Were the sign lost, this would be a 320 x 200 picture
  // of 8 bits and would wrongly get type 8.
  std::string bytes = pcx_testing::headerBytes({.bits = 8, .xmin = 700, .xmax = 379, .ymax = 199});
  const auto h = PcxHeader::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_EQ(classifyPcx(*h, SuperVgaChip::None), -1);
}

TEST(DisplayTypes, DepthMatchesColoursAndFramebufferMatchesMode) {
  const std::set<int> depthOne{1, 4, 6, 9, 15}, depthFour{2, 3, 5, 7, 10, 14, 18};
  for (const DisplayType& mode : DisplayTypes) {
    // Only type 0 has 2 bits, and a number in neither set, such as 8 or 13, is expected to have 8.
    // A new type of 1 or 4 bits must be added to its set or this test fails.
    const int expectedDepth = mode.number == 0 ? 2 : depthOne.contains(mode.number) ? 1 : depthFour.contains(mode.number) ? 4 : 8;
    EXPECT_EQ(mode.depth, expectedDepth) << mode.name;
    EXPECT_EQ(1 << mode.depth, mode.colours) << mode.name;
    const Framebuffer fb = framebufferFor(mode.number);
    EXPECT_EQ(fb.width(), mode.width);
    EXPECT_EQ(fb.height(), mode.height);
    EXPECT_EQ(fb.colours(), mode.colours);
    EXPECT_EQ(fb.palette(), defaultPalette(mode.number));
  }
  // A number outside the table gives a framebuffer of no width, so a bad type shows in the size.
  EXPECT_EQ(framebufferFor(22).width(), 0);
  EXPECT_EQ(framebufferFor(-1).width(), 0);
  EXPECT_EQ(findDisplayType(22), nullptr);
}

TEST(DefaultPalettes, HoldTheStandardColours) {
  const Palette ega = egaPalette();
  EXPECT_EQ(ega[1], (Rgb{0, 0, 0xAA}));
  EXPECT_EQ(ega[4], (Rgb{0xAA, 0, 0}));
  // Colour 6 is brown: its green is 0x55, where the pattern of the other dark colours would give
  // 0xAA.
  EXPECT_EQ(ega[6], (Rgb{0xAA, 0x55, 0}));
  EXPECT_EQ(ega[7], (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(ega[8], (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(ega[14], (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(ega[15], (Rgb{0xFF, 0xFF, 0xFF}));
  const Palette cga = cgaPalette();
  EXPECT_EQ(cga[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(cga[1], (Rgb{0x55, 0xFF, 0xFF}));
  EXPECT_EQ(cga[3], (Rgb{0xFF, 0xFF, 0xFF}));
  const Palette vga = vgaPalette();
  // The VGA palette begins with the EGA colours, so indices below 16 look the same under either.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vga[static_cast<std::size_t>(i)], ega[static_cast<std::size_t>(i)]);
  EXPECT_EQ(vga[16], (Rgb{0, 0, 0}));
  EXPECT_EQ(vga[31], (Rgb{255, 255, 255}));
  // A ring has 24 hues and nine rings fill entries 32 to 247, as 32 + 9 * 24 = 248. Three rings
  // share each brightness, which puts the first dark one at 32 + 3 * 24 = 104.
  EXPECT_EQ(vga[32], (Rgb{0, 0, 255}));     // the first ring starts at full blue
  EXPECT_EQ(vga[40], (Rgb{255, 0, 0}));     // ... is red eight hues on
  EXPECT_EQ(vga[48], (Rgb{0, 255, 0}));     // ... and green eight more
  // A 6-bit level v is widened to 8 bits as 4v + v / 16: 28 gives 112 + 1 = 113, and 63 gives 252
  // + 3 = 255.
  EXPECT_EQ(vga[104], (Rgb{0, 0, 113}));    // the first dark ring: blue at 28 of 63
  EXPECT_EQ(vga[247], (Rgb{44, 48, 65}));   // the last hue of the last ring
  for (std::size_t i = 248; i < 256; ++i) EXPECT_EQ(vga[i], (Rgb{0, 0, 0}));
  EXPECT_EQ(monochromePalette()[1], (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace platform::pictures

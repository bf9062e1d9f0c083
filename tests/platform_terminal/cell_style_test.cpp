/*
 * Checks how a PC text attribute byte becomes the colours and looks that curses can show.
 * cellStyle takes the byte, the rules of the terminal (monochrome or not, number of colours, blink
 * style) and whether blinking cells are in their dark phase. Tables cover the colours and the
 * monochrome looks, and single cases cover the blink bit, whose meaning depends on the chosen
 * style.
 */
#include "platform/terminal/cell_style.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The attribute holds the foreground in bits 0 to 2, its brightness in bit 3, the ground in bits 4
// to 6 and blinking in bit 7. The other fields are the terminal's colour count and the style
// expected.
struct ColourCase {
  std::uint8_t attribute;
  int colours;
  int foreground;
  int background;
  bool bold;
};

// PC colours are BGR: 1 blue, 4 red, 6 brown; curses ones RGB: 4 blue, 1 red, 3 yellow.
const ColourCase colourCases[] = {
    {0x07, 256, 7, 0, false},  {0x1E, 256, 11, 4, false}, {0x4F, 256, 15, 1, false},
    {0x70, 256, 0, 7, false},  {0x6C, 256, 9, 3, false},  {0x35, 256, 5, 6, false},
    {0x08, 16, 8, 0, false},   {0x1E, 8, 3, 4, true},     {0x4F, 8, 7, 1, true},
    {0x07, 8, 7, 0, false},    {0x89, 8, 4, 0, true},     {0xF0, 256, 0, 7, false},
};

// For example 0x1E is bright brown (8 + 6) on blue (1). With 256 colours that gives 8 + 3 = 11 on
// 4; with 8 there is no colour 11, so it becomes 3 with bold. The rows with bit 7 set, 0x89 and
// 0xF0, get the same colours as without it.
TEST(CellStyle, PcColoursBecomeCursesColours) {
  for (const ColourCase& c : colourCases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.attribute) << " on " << std::dec
                                    << c.colours << " colours");
    const CellStyle style = cellStyle(c.attribute, {false, c.colours, BlinkStyle::None}, false);
    EXPECT_EQ(style.foreground, c.foreground);
    EXPECT_EQ(style.background, c.background);
    EXPECT_EQ(style.bold, c.bold);
    EXPECT_FALSE(style.blank);
  }
}

TEST(CellStyle, BlinkBitFollowsTheChosenStyle) {
  const std::uint8_t blinking = 0x9E;  // yellow on blue, blinking
  // Here the program does the blinking itself: it draws the cell blank in the dark phase, which
  // the last argument selects.
  const StyleRules program{false, 256, BlinkStyle::Program};
  EXPECT_FALSE(cellStyle(blinking, program, false).blank);
  EXPECT_TRUE(cellStyle(blinking, program, true).blank);
  EXPECT_EQ(cellStyle(blinking, program, true).background, 4) << "the ground stays";
  EXPECT_FALSE(cellStyle(0x1E, program, true).blank) << "only blinking cells go dark";

  // The terminal blinks on its own, so the cell must not be blanked as well, even in the dark
  // phase.
  const CellStyle terminal = cellStyle(blinking, {false, 256, BlinkStyle::Terminal}, true);
  EXPECT_TRUE(terminal.blink);
  EXPECT_FALSE(terminal.blank);

  // Blue is 4 in curses' order, and the blink bit adds 8: 4 + 8 = 12. That already marks the cell,
  // so it is not reversed too.
  EXPECT_EQ(cellStyle(blinking, {false, 256, BlinkStyle::BrightBackground}, true).background, 12);
  EXPECT_FALSE(cellStyle(blinking, {false, 256, BlinkStyle::BrightBackground}, true).reverse);

  // Where the bit neither blinks nor brightens the ground, a blinking cell still stands out from
  // its plain neighbours: the current link of a screen image is marked by nothing else.
  for (const StyleRules& rules : {StyleRules{false, 256, BlinkStyle::None}, StyleRules{true, 2, BlinkStyle::None},
                                  StyleRules{false, 8, BlinkStyle::BrightBackground},
                                  StyleRules{true, 2, BlinkStyle::BrightBackground}}) {
    // 0x1E is 0x9E without the blink bit, so any difference between the two styles comes from that
    // bit alone.
    const CellStyle plain = cellStyle(0x1E, rules, false);
    const CellStyle marked = cellStyle(blinking, rules, true);
    EXPECT_NE(marked, plain) << rules.colours << " colours";
    EXPECT_EQ(marked.reverse, !plain.reverse);
    EXPECT_FALSE(marked.blank);
  }
}

struct MonochromeCase {
  std::uint8_t attribute;
  bool underline;
  bool bold;
  bool reverse;
  bool blank;
};

// Foreground 1 is underlined and bit 3 is bold, so 0x09 is both. 0x30 is reversed like 0x70, while
// 0x1E keeps only its bold. 0x00 and 0x88 show nothing.
const MonochromeCase monochromeCases[] = {
    {0x01, true, false, false, false},  {0x07, false, false, false, false},
    {0x0F, false, true, false, false},  {0x70, false, false, true, false},
    {0x09, true, true, false, false},   {0x00, false, false, false, true},
    {0x1E, false, true, false, false},  {0x30, false, false, true, false},
    {0x7F, false, true, true, false},   {0x88, false, false, false, true},
};

TEST(CellStyle, MonochromeHasLooksInsteadOfColours) {
  for (const MonochromeCase& c : monochromeCases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.attribute));
    // The dark phase is off, so a blank result comes from the attribute itself. The 256 colours
    // are overruled by the monochrome flag, and both colours stay at -1.
    const CellStyle style = cellStyle(c.attribute, {true, 256, BlinkStyle::Program}, false);
    EXPECT_EQ(style.foreground, -1);
    EXPECT_EQ(style.background, -1);
    EXPECT_EQ(style.underline, c.underline);
    EXPECT_EQ(style.bold, c.bold);
    EXPECT_EQ(style.reverse, c.reverse);
    EXPECT_EQ(style.blank, c.blank);
  }
}

TEST(CellStyle, BlinkStyleNames) {
  EXPECT_EQ(blinkStyleFromName("program"), BlinkStyle::Program);
  EXPECT_EQ(blinkStyleFromName("terminal"), BlinkStyle::Terminal);
  EXPECT_EQ(blinkStyleFromName("bright"), BlinkStyle::BrightBackground);
  EXPECT_EQ(blinkStyleFromName("none"), BlinkStyle::None);
  // Names match by exact case, and an unknown one gives no style rather than a default.
  EXPECT_EQ(blinkStyleFromName("Program"), std::nullopt);
}

}  // namespace
}  // namespace platform

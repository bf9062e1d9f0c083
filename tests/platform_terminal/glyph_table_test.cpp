/*
 * Builds the glyph table three times, each with a different predicate for what the locale can
 * show, and checks its entries by CP437 byte. The predicate is given Unicode code points, not
 * bytes. An entry whose shape is None is drawn by its character; a line or shade the predicate
 * refuses gets a shape instead.
 */
#include "platform/terminal/glyph_table.h"

#include <gtest/gtest.h>

#include "platform/terminal/cp437.h"

namespace platform {
namespace {

TEST(GlyphTable, AUtf8LocaleShowsEveryPcGlyph) {
  const auto table = glyphTable([](char32_t) { return true; });
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(table[byte].shape, LineShape::None) << byte;
    EXPECT_EQ(table[byte].character, cp437ToUnicode[byte]) << byte;
  }
  // Pinned by value, since the loop only compares two tables and would miss an error they share.
  EXPECT_EQ(table[0x00].character, U' ');
  EXPECT_EQ(table[0x1B].character, U'\u2190');
  EXPECT_EQ(table[0x7F].character, U'\u2302');
}

TEST(GlyphTable, AnAsciiLocaleNeverGetsAControlCode) {
  const auto table = glyphTable([](char32_t c) { return c < 0x80; });
  for (int byte = 0; byte < 256; ++byte) {
    const Glyph& glyph = table[byte];
    if (glyph.shape != LineShape::None) continue;
    EXPECT_GE(glyph.character, U' ') << byte;
    EXPECT_LT(glyph.character, U'\x7f') << byte;
  }
  EXPECT_EQ(table[0xC9].shape, LineShape::UpperLeft);
  EXPECT_EQ(table[0xCD].shape, LineShape::Horizontal);
  EXPECT_EQ(table[0xB3].shape, LineShape::Vertical);
  EXPECT_EQ(table[0xC3].shape, LineShape::TeeRight);
  EXPECT_EQ(table[0xB4].shape, LineShape::TeeLeft);
  EXPECT_EQ(table[0xD9].shape, LineShape::LowerRight);
  EXPECT_EQ(table[0xB1].shape, LineShape::Shade);
  EXPECT_EQ(table['A'].character, U'A');
  // This byte is U+263A, which is refused here and has no line shape, so the question mark is
  // left.
  EXPECT_EQ(table[0x01].character, U'?');
}

TEST(GlyphTable, ALatinLocaleKeepsTheLettersItHas) {
  const auto table = glyphTable([](char32_t c) { return c < 0x100; });
  EXPECT_EQ(table[0x82].character, U'\u00e9');
  EXPECT_EQ(table[0xC4].shape, LineShape::Horizontal);
  EXPECT_EQ(table[0xE0].character, U'?') << "alpha is not Latin-1";
}

}  // namespace
}  // namespace platform

// Which character shows each CP437 byte on this terminal. In a UTF-8 locale every byte has its PC
// glyph; in another locale a glyph the locale cannot encode falls back to curses' line drawing
// (the terminal's alternate character set) or to a plain ASCII stand-in. No byte ever becomes a
// control code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace platform {

// The curses line-drawing characters that stand in for CP437 glyphs.
enum class LineShape : std::uint8_t {
  None, Horizontal, Vertical, UpperLeft, UpperRight, LowerLeft, LowerRight,
  TeeRight,   // ├, the stem to the right
  TeeLeft,    // ┤
  TeeDown,    // ┬
  TeeUp,      // ┴
  Cross, Shade, Block, Bullet, Degree, PlusMinus, LessEqual, GreaterEqual, Pi, Sterling,
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Diamond,
};

struct Glyph {
  char32_t character = U' ';            // shown when shape is None
  LineShape shape = LineShape::None;
};

// The line-drawing stand-in for a byte, None when it has none.
LineShape lineShape(std::uint8_t byte);

// canShow tells whether the locale can write a code point.
std::array<Glyph, 256> glyphTable(const std::function<bool(char32_t)>& canShow);

}  // namespace platform

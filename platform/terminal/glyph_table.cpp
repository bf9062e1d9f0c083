#include "platform/terminal/glyph_table.h"

#include "platform/terminal/cp437.h"

namespace platform {
namespace {

// The box pieces B3h-DAh, double and mixed lines folded onto the single-line shapes.
constexpr std::array<LineShape, 0xDA - 0xB3 + 1> boxPieces = {
    LineShape::Vertical,   LineShape::TeeLeft,    LineShape::TeeLeft,    LineShape::TeeLeft,     // B3
    LineShape::UpperRight, LineShape::UpperRight, LineShape::TeeLeft,    LineShape::Vertical,    // B7
    LineShape::UpperRight, LineShape::LowerRight, LineShape::LowerRight, LineShape::LowerRight,  // BB
    LineShape::UpperRight, LineShape::LowerLeft,  LineShape::TeeUp,      LineShape::TeeDown,     // BF
    LineShape::TeeRight,   LineShape::Horizontal, LineShape::Cross,      LineShape::TeeRight,    // C3
    LineShape::TeeRight,   LineShape::LowerLeft,  LineShape::UpperLeft,  LineShape::TeeUp,       // C7
    LineShape::TeeDown,    LineShape::TeeRight,   LineShape::Horizontal, LineShape::Cross,       // CB
    LineShape::TeeUp,      LineShape::TeeUp,      LineShape::TeeDown,    LineShape::TeeDown,     // CF
    LineShape::LowerLeft,  LineShape::LowerLeft,  LineShape::UpperLeft,  LineShape::UpperLeft,   // D3
    LineShape::Cross,      LineShape::Cross,      LineShape::LowerRight, LineShape::UpperLeft,   // D7
};

}  // namespace

LineShape lineShape(std::uint8_t byte) {
  // The bounds must match the array's 40 entries: C4h gives index 17 and CDh index 26, both
  // Horizontal.
  if (byte >= 0xB3 && byte <= 0xDA) return boxPieces[byte - 0xB3];
  switch (byte) {
    case 0xB0: case 0xB1: case 0xB2: return LineShape::Shade;
    // Half blocks and the small square become full blocks, so their differences are lost here.
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return LineShape::Block;
    case 0x07: case 0xF9: case 0xFA: return LineShape::Bullet;
    case 0xF8: return LineShape::Degree;
    case 0xF1: return LineShape::PlusMinus;
    case 0xF3: return LineShape::LessEqual;
    case 0xF2: return LineShape::GreaterEqual;
    case 0xE3: return LineShape::Pi;
    case 0x9C: return LineShape::Sterling;
    case 0x18: case 0x1E: return LineShape::ArrowUp;
    case 0x19: case 0x1F: return LineShape::ArrowDown;
    case 0x1B: case 0x11: return LineShape::ArrowLeft;
    case 0x1A: case 0x10: return LineShape::ArrowRight;
    case 0x04: return LineShape::Diamond;
    default: return LineShape::None;
  }
}

std::array<Glyph, 256> glyphTable(const std::function<bool(char32_t)>& canShow) {
  std::array<Glyph, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = cp437ToUnicode[byte];
    Glyph& glyph = table[byte];
    // ASCII passes without asking canShow.
    if (character < 0x80 || canShow(character)) {
      glyph.character = character;
    } else if (const LineShape shape = lineShape(static_cast<std::uint8_t>(byte));
               shape != LineShape::None) {
      // The character keeps its default; buildGlyphs replaces it with the one curses draws for the
      // shape.
      glyph.shape = shape;
    } else {
      // Without the cast, a negative char would widen into a huge char32_t.
      glyph.character = static_cast<unsigned char>(cp437ToAscii(static_cast<std::uint8_t>(byte)));
    }
  }
  return table;
}

}  // namespace platform

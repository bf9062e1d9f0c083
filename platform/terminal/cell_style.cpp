#include "platform/terminal/cell_style.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<int, 8> bgrToRgb = {0, 4, 2, 6, 1, 5, 3, 7};

bool showsBrightBackground(const StyleRules& rules) {
  return rules.blink == BlinkStyle::BrightBackground && !rules.monochrome && rules.colours >= 16;
}

void applyBlink(std::uint8_t attribute, const StyleRules& rules, bool blinkDark, CellStyle& style) {
  if ((attribute & 0x80) == 0) return;
  switch (rules.blink) {
    case BlinkStyle::Program: style.blank = style.blank || blinkDark; break;
    case BlinkStyle::Terminal: style.blink = true; break;
    case BlinkStyle::BrightBackground:
    case BlinkStyle::None:
      // The blink bit is all that marks the current link of a screen image, so where it neither
      // blinks nor brightens the ground, the cell is shown in reverse.
      if (!showsBrightBackground(rules)) style.reverse = !style.reverse;
      break;
  }
}

// The monochrome adapter knows no colours, only a few looks: nothing (black on black), underline
// (foreground 1 on black), reverse (dark text on a light or coloured ground), bright (bit 3).
CellStyle monochromeStyle(std::uint8_t attribute) {
  CellStyle style;
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  if (foreground == 0 && background == 0) {
    style.blank = true;
    return style;
  }
  style.reverse = background == 7 || (background != 0 && foreground == 0);
  style.underline = foreground == 1 && background == 0;
  style.bold = (attribute & 0x08) != 0;
  return style;
}

CellStyle colourStyle(std::uint8_t attribute, const StyleRules& rules) {
  CellStyle style;
  const int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  if (rules.blink == BlinkStyle::BrightBackground && (attribute & 0x80) != 0) background |= 0x08;
  const bool bright = rules.colours >= 16;
  style.foreground = cursesColour(bright ? foreground : foreground & 0x07);
  style.bold = !bright && (foreground & 0x08) != 0;
  style.background = cursesColour(bright ? background : background & 0x07);
  return style;
}

}  // namespace

std::optional<BlinkStyle> blinkStyleFromName(std::string_view name) {
  if (name == "program") return BlinkStyle::Program;
  if (name == "terminal") return BlinkStyle::Terminal;
  if (name == "bright") return BlinkStyle::BrightBackground;
  if (name == "none") return BlinkStyle::None;
  return std::nullopt;
}

int cursesColour(int pcColour) { return bgrToRgb[pcColour & 0x07] + (pcColour & 0x08); }

CellStyle cellStyle(std::uint8_t attribute, const StyleRules& rules, bool blinkDark) {
  CellStyle style = rules.monochrome ? monochromeStyle(attribute) : colourStyle(attribute, rules);
  applyBlink(attribute, rules, blinkDark, style);
  return style;
}

}  // namespace platform

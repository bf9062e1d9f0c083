/*
 * Turns the text of a graphics setting into adapter and monitor codes plus a super-VGA chip, by
 * looking names up in two constant tables. The value is split at its first plus sign, and each
 * side is split again at its first comma. The first problem met stops the parse, and its text is
 * wrapped with the whole quoted value, so a result carries either a setup or an error.
 */
#include "platform/pictures/graphics_config.h"

#include <array>

#include "platform/system/ascii_case.h"
#include "platform/terminal/escaped_text.h"

namespace platform::pictures {

namespace {

struct AdapterName {
  std::string_view name;
  std::uint8_t code;
  std::uint8_t usualMonitor;
  SuperVgaChip chip;
};

// The three chip-suffixed names share the plain VGA code and differ only in chip, so
// GraphicsConfig alone cannot tell them apart.
constexpr std::array<AdapterName, 12> Adapters{{
    {"none", adapter::None, monitor::None, SuperVgaChip::None},
    {"mda", adapter::Mda, monitor::Monochrome, SuperVgaChip::None},
    {"cga", adapter::Cga, monitor::Colour, SuperVgaChip::None},
    {"ega", adapter::Ega, monitor::EnhancedColour, SuperVgaChip::None},
    {"mcga", adapter::Mcga, monitor::AnalogColour, SuperVgaChip::None},
    {"vga", adapter::Vga, monitor::AnalogColour, SuperVgaChip::None},
    {"vga-tseng", adapter::Vga, monitor::AnalogColour, SuperVgaChip::Tseng},
    {"vga-paradise", adapter::Vga, monitor::AnalogColour, SuperVgaChip::Paradise},
    {"vga-videoseven", adapter::Vga, monitor::AnalogColour, SuperVgaChip::VideoSeven},
    {"hercules", adapter::Hercules, monitor::Monochrome, SuperVgaChip::None},
    {"hercules-plus", adapter::HerculesPlus, monitor::Monochrome, SuperVgaChip::None},
    {"hercules-incolor", adapter::HerculesInColor, monitor::Monochrome, SuperVgaChip::None},
}};

struct MonitorName {
  std::string_view name;
  std::uint8_t code;
};

// Both spellings of colour map to the same code; the error text in parseDisplay lists only one of
// them.
constexpr std::array<MonitorName, 8> Monitors{{
    {"none", monitor::None},
    {"monochrome", monitor::Monochrome},
    {"colour", monitor::Colour},
    {"color", monitor::Colour},
    {"enhanced", monitor::EnhancedColour},
    {"analog-monochrome", monitor::AnalogMonochrome},
    {"analog-colour", monitor::AnalogColour},
    {"analog-color", monitor::AnalogColour},
}};

// The defaults describe an absent display, which parseGraphicsConfig uses when no secondary is
// named.
struct Display {
  std::uint8_t adapter = adapter::None;
  std::uint8_t monitor = monitor::None;
  SuperVgaChip chip = SuperVgaChip::None;
};

std::string quoted(std::string_view text) { return "\"" + escapedText(text) + "\""; }

// One "adapter[,monitor]"; the error names what was not understood.
std::optional<Display> parseDisplay(std::string_view text, std::string& error) {
  // Without a comma this is npos, and substr then takes the whole text as the adapter name. Spaces
  // are not trimmed, so they make a name unknown.
  const std::size_t comma = text.find(',');
  const std::string_view adapterName = text.substr(0, comma);
  Display display;
  const AdapterName* found = nullptr;
  for (const AdapterName& a : Adapters) {
    if (sameIgnoringAsciiCase(a.name, adapterName)) found = &a;
  }
  if (!found) {
    error = "unknown graphics adapter " + quoted(adapterName) +
            " (none, mda, cga, ega, mcga, vga, vga-tseng, vga-paradise, vga-videoseven, hercules, "
            "hercules-plus, hercules-incolor)";
    return std::nullopt;
  }
  display.adapter = found->code;
  display.monitor = found->usualMonitor;
  display.chip = found->chip;
  // The adapter's usual monitor stands only when there is no comma: "ega" gives EnhancedColour,
  // "ega,colour" gives Colour, and "ega," fails on an empty monitor name.
  if (comma == std::string_view::npos) return display;
  const std::string_view monitorName = text.substr(comma + 1);
  for (const MonitorName& m : Monitors) {
    if (sameIgnoringAsciiCase(m.name, monitorName)) {
      display.monitor = m.code;
      return display;
    }
  }
  error = "unknown monitor " + quoted(monitorName) +
          " (none, monochrome, colour, enhanced, analog-monochrome, analog-colour)";
  return std::nullopt;
}

}  // namespace

GraphicsParse parseGraphicsConfig(std::string_view value) {
  GraphicsParse result;
  if (value.empty()) {
    result.setup = GraphicsSetup{};
    return result;
  }
  const std::size_t plus = value.find('+');
  std::string problem;
  const auto primary = parseDisplay(value.substr(0, plus), problem);
  // Starts as a present but empty display, so that a missing secondary is not taken for a failed
  // one below.
  std::optional<Display> secondary = Display{};
  // The secondary is parsed only after a good primary, which keeps the primary's message in
  // problem. Only the first plus splits: "vga+cga+mda" fails on the adapter name "cga+mda".
  if (primary && plus != std::string_view::npos) {
    secondary = parseDisplay(value.substr(plus + 1), problem);
    if (secondary && secondary->chip != SuperVgaChip::None) {
      problem = "a super-VGA chip can only be named for the primary display";
      secondary.reset();
    }
  }
  if (!primary || !secondary) {
    result.error = "VIEWER_GRAPHICS " + quoted(value) + ": " + problem;
    return result;
  }
  result.setup = GraphicsSetup{
      GraphicsConfig{primary->adapter, primary->monitor, secondary->adapter, secondary->monitor},
      primary->chip};
  return result;
}

}  // namespace platform::pictures

// The emulated graphics hardware: the four codes the picture layer reads at start-up, and the
// super-VGA chip it would have probed for. There is no video BIOS to ask, so the configuration is
// read from VIEWER_GRAPHICS instead. Its grammar (names are matched without regard to case):
//
//   value    = display [ "+" display ]          the primary display, then an optional secondary
//   display  = adapter [ "," monitor ]
//   adapter  = none | mda | cga | ega | mcga | vga | vga-tseng | vga-paradise | vga-videoseven
//              | hercules | hercules-plus | hercules-incolor
//   monitor  = none | monochrome | colour | enhanced | analog-monochrome | analog-colour
//              ("color" is accepted for "colour")
//
// A display without a monitor gets the one its adapter is normally sold with (mda and the
// Hercules cards monochrome, cga colour, ega enhanced, mcga and vga analog colour, none none).
// An empty or unset value is the default: vga,analog-colour with no chip and no secondary display.
// A chip suffix is allowed on the primary display only, since only its chip is ever probed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pictures {

// Adapter codes as the kit reports them (6 to 8, the recognised super-VGA chips, are only ever
// the picture layer's "adapter in use", never a field of GraphicsConfig).
namespace adapter {
inline constexpr std::uint8_t None = 0, Mda = 1, Cga = 2, Ega = 3, Mcga = 4, Vga = 5, Tseng = 6,
                              Paradise = 7, VideoSeven = 8, Hercules = 128, HerculesPlus = 129,
                              HerculesInColor = 130;
}

namespace monitor {
inline constexpr std::uint8_t None = 0, Monochrome = 1, Colour = 2, EnhancedColour = 3,
                              AnalogMonochrome = 4, AnalogColour = 5;
}

struct GraphicsConfig {
  std::uint8_t primaryAdapter = adapter::Vga;
  std::uint8_t primaryMonitor = monitor::AnalogColour;
  std::uint8_t secondaryAdapter = adapter::None;
  std::uint8_t secondaryMonitor = monitor::None;
  bool operator==(const GraphicsConfig&) const = default;
};

enum class SuperVgaChip { None, Tseng, Paradise, VideoSeven };

struct GraphicsSetup {
  GraphicsConfig config;
  SuperVgaChip chip = SuperVgaChip::None;
  bool operator==(const GraphicsSetup&) const = default;
};

// What reading VIEWER_GRAPHICS gave: the setup, or (setup empty) an error text that names the
// part it could not read, with outside bytes escaped, ready for the standard error stream.
struct GraphicsParse {
  std::optional<GraphicsSetup> setup;
  std::string error;
};

GraphicsParse parseGraphicsConfig(std::string_view value);

}  // namespace platform::pictures

/*
 * Checks the parser of the graphics setting, a text of the form adapter,monitor with an optional
 * second pair after a plus sign. Text that can be read must give a config, a chip and no error;
 * other text must give no setup and a message naming the part that failed.
 */
#include "platform/pictures/graphics_config.h"

#include <gtest/gtest.h>

namespace platform::pictures {
namespace {

struct ConfigCase {
  const char* value;
  // Primary adapter and monitor, then secondary adapter and monitor; a pair of zeros means there
  // is no second adapter.
  GraphicsConfig config;
  SuperVgaChip chip;
};

TEST(GraphicsConfig, ReadsEveryAdapterMonitorAndChip) {
  using enum SuperVgaChip;
  // A monitor left out is filled in from the adapter: "ega" gives {3, 3} just as "ega,enhanced"
  // does. A chip suffix leaves the adapter number alone, so "vga-tseng" is still 5 and differs
  // only in the chip.
  const ConfigCase cases[] = {
      {"", {5, 5, 0, 0}, None},
      {"vga,analog-colour", {5, 5, 0, 0}, None},
      {"vga", {5, 5, 0, 0}, None},
      {"VGA,Analog-Color", {5, 5, 0, 0}, None},
      {"ega,enhanced", {3, 3, 0, 0}, None},
      {"ega,monochrome", {3, 1, 0, 0}, None},
      {"ega", {3, 3, 0, 0}, None},
      {"cga,colour", {2, 2, 0, 0}, None},
      {"cga", {2, 2, 0, 0}, None},
      {"mcga,analog-monochrome", {4, 4, 0, 0}, None},
      {"mda", {1, 1, 0, 0}, None},
      {"none,none", {0, 0, 0, 0}, None},
      {"hercules", {128, 1, 0, 0}, None},
      {"hercules-plus", {129, 1, 0, 0}, None},
      {"hercules-incolor,enhanced", {130, 3, 0, 0}, None},
      {"vga-tseng,analog-colour", {5, 5, 0, 0}, Tseng},
      {"vga-paradise", {5, 5, 0, 0}, Paradise},
      {"vga-videoseven,analog-colour", {5, 5, 0, 0}, VideoSeven},
      {"vga,analog-colour+hercules", {5, 5, 128, 1}, None},
      {"hercules+cga,colour", {128, 1, 2, 2}, None},
  };
  for (const ConfigCase& c : cases) {
    const GraphicsParse parse = parseGraphicsConfig(c.value);
    // This has to stop the test, because the lines below dereference the setup.
    ASSERT_TRUE(parse.setup) << c.value << ": " << parse.error;
    EXPECT_EQ(parse.setup->config, c.config) << c.value;
    EXPECT_EQ(parse.setup->chip, c.chip) << c.value;
    EXPECT_EQ(parse.error, "") << c.value;
  }
}

TEST(GraphicsConfig, NamesWhatItCannotRead) {
  // The text is split at the first comma only, so "analog-colour,x" is reported as one monitor.
  // Control bytes come back spelled out as \x1b and \x07, so a terminal shows them instead of
  // acting on them.
  const std::pair<const char*, const char*> cases[] = {
      {"svga", "VIEWER_GRAPHICS \"svga\": unknown graphics adapter \"svga\""},
      {"vga,plasma", "VIEWER_GRAPHICS \"vga,plasma\": unknown monitor \"plasma\""},
      {"vga,", "VIEWER_GRAPHICS \"vga,\": unknown monitor \"\""},
      {",colour", "VIEWER_GRAPHICS \",colour\": unknown graphics adapter \"\""},
      {"vga+", "VIEWER_GRAPHICS \"vga+\": unknown graphics adapter \"\""},
      {"vga+vga-tseng", "VIEWER_GRAPHICS \"vga+vga-tseng\": a super-VGA chip can only be named for the primary"},
      {"vga,analog-colour,x", "unknown monitor \"analog-colour,x\""},
      {"vga\x1b]0;x\a", "unknown graphics adapter \"vga\\x1b]0;x\\x07\""},
  };
  for (const auto& [value, message] : cases) {
    const GraphicsParse parse = parseGraphicsConfig(value);
    EXPECT_FALSE(parse.setup) << value;
    EXPECT_NE(parse.error.find(message), std::string::npos) << value << " gave " << parse.error;
  }
}

}  // namespace
}  // namespace platform::pictures

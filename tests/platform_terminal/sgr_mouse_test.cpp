/*
 * Feeds a table of SGR mouse reports, each split into its parameter text and final letter, to
 * sgrMouseEvent and compares the optional event that comes back. A left press or a wheel step
 * gives an event; the other reports here, malformed ones included, must give nullopt.
 */
#include "platform/terminal/sgr_mouse.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SgrMouse, KeepsTheLeftPressAndTheWheelOnACellCountedFromZero) {
  struct Case {
    const char* parameters;
    char final;
    std::optional<MouseEvent> event;
  };
  // A report names the column first, the event the row first, and the count drops from 1-based to
  // 0-based: "0;80;25" becomes row 24, column 79.
  const Case cases[] = {
      {"0;1;1", 'M', MouseEvent{MouseAction::Click, 0, 0}},
      {"0;80;25", 'M', MouseEvent{MouseAction::Click, 24, 79}},
      {"16;5;7", 'M', MouseEvent{MouseAction::Click, 6, 4}},  // with Ctrl
      {"64;300;2", 'M', MouseEvent{MouseAction::WheelUp, 1, 299}},
      {"65;3;4", 'M', MouseEvent{MouseAction::WheelDown, 3, 2}},
      {"0;5;7", 'm', std::nullopt},    // the release
      {"1;5;7", 'M', std::nullopt},    // the middle button
      {"2;5;7", 'M', std::nullopt},    // the right button
      {"32;5;7", 'M', std::nullopt},   // motion with the button held
      {"66;5;7", 'M', std::nullopt},   // the wheel tilted
      {"0;0;7", 'M', std::nullopt},    // columns count from 1
      {"0;5", 'M', std::nullopt},
      {"0;5;7;1", 'M', std::nullopt},
      {"0;5;", 'M', std::nullopt},
      {";5;7", 'M', std::nullopt},
      {"0;-5;7", 'M', std::nullopt},
      {"0;5;7x", 'M', std::nullopt},
      {"0;999999999999;7", 'M', std::nullopt},
      {"", 'M', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sgrMouseEvent(c.parameters, c.final), c.event) << c.parameters << c.final;
}

}  // namespace
}  // namespace platform

// What the reader waits for: a key, or a mouse event on a cell. Mouse events are kept apart from
// key codes, so that no click can ever pass for a key the user did not type.
#pragma once

#include <optional>

namespace platform {

enum class MouseAction { Click, WheelUp, WheelDown };

// row and column count cells from the top-left corner of the terminal, from 0.
struct MouseEvent {
  MouseAction action = MouseAction::Click;
  int row = 0;
  int column = 0;
  bool operator==(const MouseEvent&) const = default;
};

// A key code (1 to 255, 0 when the program has been asked to end), or a mouse event.
struct InputEvent {
  int key = 0;
  std::optional<MouseEvent> mouse;

  static InputEvent ofKey(int code) { return {code, std::nullopt}; }
  static InputEvent ofMouse(const MouseEvent& event) { return {0, event}; }
  bool isMouse() const { return mouse.has_value(); }
};

}  // namespace platform

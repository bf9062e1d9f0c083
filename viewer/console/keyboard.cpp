/*
 * Reads keys and mouse events from the terminal and translates some control codes on the way,
 * while flushing discards events unread and unmapped.
 */
#include "viewer/console/keyboard.h"

namespace viewer {

// Codes outside the table pass through unchanged, so the 0 of an end request survives the mapping.
int Keyboard::mapControlKey(int code) {
  switch (code) {
    case key::CtrlC: return key::PgDn;
    case key::CtrlD: return key::Right;
    case key::CtrlE: return key::Up;
    case key::CtrlJ: return key::Enter;
    case key::CtrlR: return key::PgUp;
    case key::CtrlS: return key::Left;
    case key::CtrlX: return key::Down;
    default: return code;
  }
}

platform::InputEvent Keyboard::getInput() {
  platform::InputEvent event = terminal_.readInput();
  if (!event.isMouse()) event.key = mapControlKey(event.key);
  return event;
}

void Keyboard::flushKeys() {
  while (terminal_.inputReady()) terminal_.readInput();
}

void Keyboard::beep() {
  terminal_.beep();
  flushKeys();
}

}  // namespace viewer

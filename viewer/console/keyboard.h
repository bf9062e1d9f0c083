// Keys as the reader's key codes, with the control keys that stand in for the cursor keys, mouse
// events for the command loop, and the refusal beep.
#pragma once

#include "platform/terminal/key_codes.h"
#include "platform/terminal/terminal.h"

namespace viewer {

namespace key = platform::key;

class Keyboard {
 public:
  explicit Keyboard(platform::Terminal& terminal) : terminal_(terminal) {}

  // Waits for a key, unmapped. 0 when the program has been asked to end.
  int readKey() { return terminal_.readKey(); }
  // readKey with Ctrl+C, D, E, J, R, S and X turned into PgDn, Right, Up, Enter, PgUp, Left, Down.
  int getKey() { return mapControlKey(readKey()); }
  // Drops the keys typed ahead, then waits for a fresh one: the call for every user decision.
  int waitKey() {
    flushKeys();
    return getKey();
  }
  // A key, mapped as getKey maps it, or a mouse event; the command loop's read.
  platform::InputEvent getInput();
  // Drops what was typed or clicked ahead, then waits for a fresh key or mouse event.
  platform::InputEvent waitInput() {
    flushKeys();
    return getInput();
  }
  // Drops every key and mouse event waiting.
  void flushKeys();
  bool keyReady() { return terminal_.keyReady(); }
  bool inputReady() { return terminal_.inputReady(); }
  // One key, dropped, while another program has the terminal (after it ended, for its pause).
  bool waitKeyHandedOver() { return terminal_.waitKeyHandedOver(); }
  // The refusal sound; keys typed during it are dropped.
  void beep();
  void waitTicks(int n) { terminal_.waitTicks(n); }
  bool endRequested() const { return terminal_.endRequested(); }

  static int mapControlKey(int code);

 private:
  platform::Terminal& terminal_;
};

}  // namespace viewer

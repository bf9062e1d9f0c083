// The command loop: one key (or click), one command, until the exit question is answered Y.
#pragma once

#include "platform/terminal/input_event.h"
#include "viewer/core/viewer.h"

namespace viewer {

enum class LoopEnd { ExitConfirmed, EndRequested };

LoopEnd commandLoop(Viewer& viewer);
// Acts on one key as the key table says; a key that means nothing here beeps. True when the key
// was an exit key and the exit question was answered Y.
bool dispatchKey(Viewer& viewer, int key);
// dispatchKey for a key; a mouse event acts as told in mouse_commands.h.
bool dispatchInput(Viewer& viewer, const platform::InputEvent& event);

}  // namespace viewer

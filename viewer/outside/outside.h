// The outside-programs subsystem as the reader holds it: what it puts into the core's table of
// handlers.
#pragma once

#include <memory>

#include "viewer/core/hooks.h"
#include "viewer/outside/dialer.h"

namespace viewer {

// Fills the subsystem's hooks: the modem's port check at start-up and "TEL:" links. Returns the
// modem state they share.
std::shared_ptr<outside::Modem> installOutside(Hooks& hooks);

}  // namespace viewer

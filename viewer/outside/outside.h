// The outside-programs subsystem as the reader holds it: what it puts into the core's table of
// handlers.
#pragma once

#include <memory>

#include "platform/system/process.h"
#include "viewer/core/hooks.h"
#include "viewer/outside/dialer.h"

namespace viewer {

// Fills the subsystem's hooks: the modem's port check at start-up, "TEL:" and "DOS" links, and
// the D and E keys, which run their commands through runner. Returns the modem state.
std::shared_ptr<outside::Modem> installOutside(
    Hooks& hooks,
    std::shared_ptr<platform::CommandRunner> runner = std::make_shared<platform::HostCommandRunner>());

}  // namespace viewer

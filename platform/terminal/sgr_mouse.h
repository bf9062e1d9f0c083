// The mouse reports of xterm's SGR form (mode 1006): CSI < button ; column ; row M for a press,
// the same ended by m for a release, columns and rows counted from 1. Only what the reader uses
// is kept: the left button's press and the wheel.
#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal/input_event.h"

namespace platform {

// The event of one report, given what came between "CSI <" and the final byte; nullopt for a
// report of anything else (a release, another button, motion) and for one that is malformed.
std::optional<MouseEvent> sgrMouseEvent(std::string_view parameters, char final);

}  // namespace platform

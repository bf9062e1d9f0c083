// The status-row line editor behind every prompt ("Search:", "Lookup:", "DOS Command:", "Editor:").
#pragma once

#include <string>
#include <string_view>

#include "viewer/console/messages.h"

namespace viewer {

// Edits a line on the status row, starting from preset, and returns the key that ended it: Enter
// (13) or Esc (27). text receives the edited line in both cases. The status row and the cursor are
// put back as they were. An end request from outside counts as Esc.
int readLine(Console& console, std::string_view preset, std::string& text, std::string_view prompt);

}  // namespace viewer

// A string capability of the terminal curses runs on, for the parts of the curses terminal.
#pragma once

#include <string>

namespace platform {

// The capability's value; empty when the entry lacks it.
std::string stringCapability(const char* name);

}  // namespace platform

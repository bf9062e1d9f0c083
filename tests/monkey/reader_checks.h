// What must hold of a reader after each key it has answered, whatever the key was.
#pragma once

#include <string>

#include "tests/monkey/monkey_terminal.h"
#include "viewer/core/viewer.h"

namespace monkey {

// "" when the reader is whole, else what is wrong with it.
std::string checkReader(const viewer::Viewer& reader, const MonkeyTerminal& terminal);

}  // namespace monkey

// --help and --version for programs whose arguments are DOS words. A DOS word may begin with a
// dash, so these two count only when one of them is the whole command line: "-x" or
// "--help quest.dat" are the program's own arguments.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class LoneOption { None, Help, Version };

// words: the arguments after the program's name.
LoneOption loneOption(const std::vector<std::string>& words);

}  // namespace platform

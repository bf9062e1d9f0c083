// The quiz's command line: a DOS command tail split into at most 20 arguments.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace examiner {

inline constexpr std::size_t ArgumentCount = 20;

// Arguments in order; entries without an argument are empty.
using Arguments = std::array<std::string, ArgumentCount>;

// Splits a command tail. Spaces, commas, semicolons and tabs separate; a token that starts with a
// double quote or an apostrophe runs to the next one of the same kind, which is dropped (to the
// end when there is none); the first 20 tokens are kept, each cut to 127 characters.
Arguments splitArguments(std::string_view tail);

// The command tail for the words a Unix shell gave us: the words joined by spaces. A word holding
// a space or a tab (a file name the shell kept whole) is put in double quotes, or in apostrophes
// when it holds a double quote, so that splitting keeps it whole too.
std::string commandTail(const std::vector<std::string>& words);

}  // namespace examiner

// The quiz's command line: the words a Unix shell gave us, or a DOS command tail split as DOS
// programs split it, as at most 20 arguments.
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
// end when there is none); the first 20 tokens are kept, each whole.
Arguments splitArguments(std::string_view tail);

// The arguments of the words a Unix shell gave us. Two or more words have been split by the shell
// already: each is one argument as it stands, an empty one included, so no file takes another's
// role. A single word is split as a command tail, which keeps `examiner quest.dat,qresult` working.
// The first 20 are kept.
Arguments argumentsOfWords(const std::vector<std::string>& words);

}  // namespace examiner

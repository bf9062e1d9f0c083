// The fixed sizes and line ends of the quiz engine's texts.
#pragma once

#include <cstddef>
#include <string_view>

namespace examiner {

// Every value the quiz holds (argument, question line, typed answer) has at most this many
// characters.
inline constexpr std::size_t TextLength = 127;

// Lines end with line feed then carriage return on screen, the other way round in the results file.
inline constexpr std::string_view ScreenLineEnd = "\n\r";
inline constexpr std::string_view FileLineEnd = "\r\n";

}  // namespace examiner

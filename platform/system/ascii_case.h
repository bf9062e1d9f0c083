// Letter case the way the PC programs know it: only the letters a to z have another case; every
// other byte, code page 437 letters included, stays as it is. Used for file names, link targets,
// glossary keys, search texts and answers to prompts alike.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

// c with a to z made A to Z; for a char, an unsigned char or a key code.
template <typename Character>
constexpr Character asciiUpper(Character c) {
  return c >= 'a' && c <= 'z' ? static_cast<Character>(c - ('a' - 'A')) : c;
}

inline void makeAsciiUpper(std::string& text) {
  for (char& c : text) c = asciiUpper(c);
}

// a and b hold the same bytes once a to z are made A to Z.
constexpr bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

}  // namespace platform

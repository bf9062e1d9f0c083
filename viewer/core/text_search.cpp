#include "viewer/core/text_search.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace viewer {
namespace {

constexpr unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

bool matchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (upper(static_cast<unsigned char>(text[at + i])) != upper(static_cast<unsigned char>(pattern[i])))
      return false;
  }
  return true;
}

// The text of a line as far as the original string functions saw it: up to its first NUL.
std::string_view visible(const TextLine& line) { return line.text.substr(0, line.text.find('\0')); }

// The first match in text at or after from, or npos. Scans for the pattern's first byte in both
// letter cases with memchr, which keeps a search through a large document fast.
std::size_t findInLine(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.empty()) return std::string_view::npos;
  const unsigned char first = static_cast<unsigned char>(pattern[0]);
  const unsigned char a = upper(first);
  const unsigned char b = a >= 'A' && a <= 'Z' ? static_cast<unsigned char>(a + 32) : a;
  for (std::size_t at = from; at + pattern.size() <= text.size();) {
    const char* base = text.data() + at;
    const std::size_t rest = text.size() - pattern.size() + 1 - at;
    const void* pa = std::memchr(base, a, rest);
    const void* pb = a == b ? nullptr : std::memchr(base, b, rest);
    const char* hit = static_cast<const char*>(pa);
    if (!hit || (pb && static_cast<const char*>(pb) < hit)) hit = static_cast<const char*>(pb);
    if (!hit) return std::string_view::npos;
    at = static_cast<std::size_t>(hit - text.data());
    if (matchesAt(text, at, pattern)) return at;
    ++at;
  }
  return std::string_view::npos;
}

}  // namespace

LineSpan findTextForward(const Document& document, std::int32_t line, std::string_view pattern,
                         int from) {
  if (line < 0) return {};
  for (std::int32_t l = line; l <= document.last(); ++l, from = 0) {
    const std::string_view text = visible(document.line(l));
    const std::size_t at = findInLine(text, pattern, static_cast<std::size_t>(std::max(from, 0)));
    if (at != std::string_view::npos) {
      const int start = static_cast<int>(at);
      return {l, {start, start + static_cast<int>(pattern.size()) - 1}};
    }
  }
  return {};
}

LineSpan findTextBackward(const Document& document, std::int32_t line, std::string_view pattern,
                          int from) {
  if (pattern.empty() || line < 0) return {};
  const int size = static_cast<int>(pattern.size());
  for (std::int32_t l = std::min(line, document.last()); l >= 0; --l) {
    const TextLine text = document.line(l);
    if (l != line) from = text.stored - 1;
    const std::string_view shown = visible(text);
    for (int end = std::min(from, static_cast<int>(shown.size()) - 1); end >= size - 1; --end) {
      if (matchesAt(shown, static_cast<std::size_t>(end - size + 1), pattern)) {
        return {l, {end - size + 1, end}};
      }
    }
  }
  return {};
}

}  // namespace viewer

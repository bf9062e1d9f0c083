#include "viewer/core/text_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/system/ascii_case.h"

namespace viewer {
namespace {


bool matchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (platform::asciiUpper(text[at + i]) != platform::asciiUpper(pattern[i]))
      return false;
  }
  return true;
}

// Compares bytes with a pattern byte, letters in either case: a letter differs from its other
// case in bit 5 only, so OR-ing that bit into both sides folds exactly the letters.
struct FoldedByte {
  explicit FoldedByte(unsigned char c)
      : fold(platform::asciiUpper(c) >= 'A' && platform::asciiUpper(c) <= 'Z' ? 0x20 : 0x00),
        value(static_cast<unsigned char>(c | fold)) {}
  bool matches(unsigned char c) const { return (c | fold) == value; }
#if defined(__SSE2__)
  __m128i matches(__m128i bytes) const {
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(static_cast<char>(fold))),
                          _mm_set1_epi8(static_cast<char>(value)));
  }
#endif
  unsigned char fold;
  unsigned char value;
};

// The first match in text at or after from, or npos. Candidates are the places where the
// pattern's first two bytes match, sixteen at a time; a match after a NUL does not count, as the
// text ended there for the original string functions.
std::size_t findInLine(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.empty() || from + pattern.size() > text.size()) return std::string_view::npos;
  const FoldedByte first(static_cast<unsigned char>(pattern[0]));
  const FoldedByte second(static_cast<unsigned char>(pattern.size() > 1 ? pattern[1] : pattern[0]));
  const std::size_t last = text.size() - pattern.size();  // the last start that fits
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto accept = [&](std::size_t at) {
    return text.substr(0, at + pattern.size()).find('\0') == std::string_view::npos;
  };
  std::size_t at = from;
#if defined(__SSE2__)
  // Both loads stay inside the text: the second reads up to at + 16.
  for (; at + 16 < text.size() && at + 15 <= last; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
    __m128i hit = first.matches(here);
    if (pattern.size() > 1) hit = _mm_and_si128(hit, second.matches(next));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (matchesAt(text, candidate, pattern)) return accept(candidate) ? candidate : std::string_view::npos;
    }
  }
#endif
  for (; at <= last; ++at) {
    if (first.matches(bytes[at]) && matchesAt(text, at, pattern)) {
      return accept(at) ? at : std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// Whether the search should stop before line l, the searched-th line it comes to.
bool stopsAt(std::int64_t searched, const SearchStop& stop) {
  return stop && searched % SearchPieceLines == 0 && searched > 0 && stop();
}

}  // namespace

LineSpan findTextForward(const Document& document, std::int32_t line, std::string_view pattern,
                         int from, const SearchStop& stop) {
  if (line < 0) return {};
  for (std::int32_t l = line; l <= document.last(); ++l, from = 0) {
    if (stopsAt(l - line, stop)) return {};
    const std::string_view text = document.line(l).text;
    const std::size_t at = findInLine(text, pattern, static_cast<std::size_t>(std::max(from, 0)));
    if (at != std::string_view::npos) {
      const int start = static_cast<int>(at);
      return {l, {start, start + static_cast<int>(pattern.size()) - 1}};
    }
  }
  return {};
}

LineSpan findTextBackward(const Document& document, std::int32_t line, std::string_view pattern,
                          int from, const SearchStop& stop) {
  if (pattern.empty() || line < 0) return {};
  const int size = static_cast<int>(pattern.size());
  const std::int32_t start = std::min(line, document.last());
  for (std::int32_t l = start; l >= 0; --l) {
    if (stopsAt(start - l, stop)) return {};
    const TextLine text = document.line(l);
    if (l != line) from = text.stored - 1;
    // Unlike the forward scan, the backward one compares whole columns and has no NUL to stop at.
    for (int end = std::min(from, text.stored - 1); end >= size - 1; --end) {
      if (matchesAt(text.text, static_cast<std::size_t>(end - size + 1), pattern)) {
        return {l, {end - size + 1, end}};
      }
    }
  }
  return {};
}

}  // namespace viewer

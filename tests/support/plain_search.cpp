/*
 * Searches by trying each column of each line in turn, ignoring ASCII case, and builds documents
 * from bytes in memory to search in. Forward search takes the leftmost match of a line, backward
 * search the rightmost. Both give an empty span for an empty pattern or a negative line.
 */
#include "tests/support/plain_search.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/system/ascii_case.h"
#include "viewer/core/line_reader.h"

namespace viewer {
namespace {

// The caller keeps at + pattern.size() within the text; nothing is checked here.
bool matchesAt(std::string_view text, int at, std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (platform::asciiUpper(text[static_cast<std::size_t>(at) + i]) != platform::asciiUpper(pattern[i])) return false;
  }
  return true;
}

}  // namespace

LineSpan plainSearchForward(const Document& document, std::int32_t line, std::string_view pattern, int from) {
  const int size = static_cast<int>(pattern.size());
  if (size == 0 || line < 0) return {};
  for (std::int32_t l = line; l <= document.last(); ++l) {
    const TextLine text = document.line(l);
    for (int at = l == line ? std::max(from, 0) : 0; at + size <= text.stored; ++at) {
      if (!matchesAt(text.text, at, pattern)) continue;
      // Only the first match of a line counts, and only when no NUL comes before its end.
      if (text.text.substr(0, static_cast<std::size_t>(at + size)).find('\0') != std::string_view::npos) break;
      // The end column is included: six characters found at column 4 give 4 to 9.
      return {l, {at, at + size - 1}};
    }
  }
  return {};
}

LineSpan plainSearchBackward(const Document& document, std::int32_t line, std::string_view pattern, int from) {
  const int size = static_cast<int>(pattern.size());
  if (size == 0 || line < 0) return {};
  for (std::int32_t l = std::min(line, document.last()); l >= 0; --l) {
    const TextLine text = document.line(l);
    // On the starting line from is the last column a match may end on; lines above are searched
    // whole.
    const int last = l == line ? std::min(from, text.stored - 1) : text.stored - 1;
    for (int end = last; end >= size - 1; --end) {
      if (matchesAt(text.text, end - size + 1, pattern)) return {l, {end - size + 1, end}};
    }
  }
  return {};
}

Document documentFromBytes(std::string_view bytes) {
  Document document;
  document.kind = DocKind::Text;
  // The lambda cannot change its own captured copies, so the position sits behind a pointer.
  auto at = std::make_shared<std::size_t>(0);
  const ByteSource source = [bytes, at](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min(buffer.size(), bytes.size() - *at);
    std::memcpy(buffer.data(), bytes.data() + *at, n);
    *at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  readTextLines(source, document.lines, bytes.size());
  return document;
}

}  // namespace viewer

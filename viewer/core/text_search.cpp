#include "viewer/core/text_search.h"

#include <algorithm>
#include <cstring>

namespace viewer {
namespace {

const unsigned char* bytesOf(const TextLine& line) {
  return reinterpret_cast<const unsigned char*>(line.text.data());
}

// The first match in text at or after from. A match after a NUL does not count, as the text
// ended there for the string functions the search was written with.
LinePlace firstInLine(const TextLine& text, const FoldedPattern& pattern, int from) {
  const std::size_t stored = static_cast<std::size_t>(text.stored);
  const std::size_t at = pattern.findFirst(bytesOf(text), stored, static_cast<std::size_t>(std::max(from, 0)));
  if (at == FoldedPattern::npos || std::memchr(bytesOf(text), 0, at + pattern.size()) != nullptr) return {};
  return {text.index, static_cast<int>(at)};
}

// The last match in text ending at or before column from, comparing whole stored columns.
LinePlace lastInLine(const TextLine& text, const FoldedPattern& pattern, int from) {
  const int end = std::min(from, text.stored - 1) + 1;
  if (end <= 0) return {};
  const std::size_t at = pattern.findLast(bytesOf(text), static_cast<std::size_t>(end));
  if (at == FoldedPattern::npos) return {};
  return {text.index, static_cast<int>(at)};
}

// Asks stop once for each SearchPieceLines lines before offset, as the search walks in order.
class StopAsker {
 public:
  explicit StopAsker(const SearchStop& stop) : stop_(stop) {}
  bool upTo(std::int64_t offset) {
    while (stop_ && asked_ < offset / SearchPieceLines) {
      ++asked_;
      if (stop_()) return false;
    }
    return true;
  }

 private:
  const SearchStop& stop_;
  std::int64_t asked_ = 0;
};

LineSpan spanOf(LinePlace place, std::string_view pattern) {
  if (!place.found()) return {};
  return {place.line, {place.column, place.column + static_cast<int>(pattern.size()) - 1}};
}

// The rest of the search after the start line at offset 0: lines 1 .. count away from it.
LineSpan searchOnward(const Document& document, std::int32_t start, std::int32_t count, bool forward,
                      std::string_view text, const FoldedPattern& pattern, const SearchStop& stop,
                      const SearchCut& cut) {
  StopAsker asker(stop);
  bool stopped = false;
  const PieceSearchJob job{document.lines, pattern, forward, start, count, cut};
  const LinePlace place = searchPieces(job, [&asker](std::int64_t offset) { return asker.upTo(offset); }, stopped);
  if (stopped) return {};
  // The asks the walk would have made up to where it ended.
  const std::int64_t searched = place.found() ? (forward ? place.line - start : start - place.line) : count;
  if (!asker.upTo(searched)) return {};
  return spanOf(place, text);
}

}  // namespace

LineSpan findTextForward(const Document& document, std::int32_t line, std::string_view pattern,
                         int from, const SearchStop& stop, const SearchCut& cut) {
  if (pattern.empty() || line < 0 || line > document.last()) return {};
  const FoldedPattern folded(pattern);
  if (const LinePlace place = firstInLine(document.line(line), folded, from); place.found()) {
    return spanOf(place, pattern);
  }
  return searchOnward(document, line, document.last() - line, true, pattern, folded, stop, cut);
}

LineSpan findTextBackward(const Document& document, std::int32_t line, std::string_view pattern,
                          int from, const SearchStop& stop, const SearchCut& cut) {
  if (pattern.empty() || line < 0 || document.last() < 0) return {};
  const FoldedPattern folded(pattern);
  const std::int32_t start = std::min(line, document.last());
  const TextLine text = document.line(start);
  if (const LinePlace place = lastInLine(text, folded, start == line ? from : text.stored - 1); place.found()) {
    return spanOf(place, pattern);
  }
  return searchOnward(document, start, start, false, pattern, folded, stop, cut);
}

}  // namespace viewer

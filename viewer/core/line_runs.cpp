#include "viewer/core/line_runs.h"

#include <cstring>

namespace viewer {
namespace {

// A stretch of lines scanned as one, and where each of its lines lies in it.
class Run {
 public:
  Run(const LineStore& lines, const LineStore::Stretch& stretch) : lines_(lines), stretch_(stretch) {}
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(stretch_.bytes); }
  std::size_t size() const { return stretch_.size; }

  // The line holding the byte at offset, and its first and past-the-last offsets. Looked up only
  // for a match, which is rare: a binary search among the stretch's lines.
  struct Place {
    std::int32_t line;
    std::size_t start;
    std::size_t end;
  };
  Place placeOf(std::size_t offset) const {
    std::int32_t low = stretch_.first;  // starts at or before offset
    std::int32_t high = stretch_.first + stretch_.count;  // starts after offset, or is past the end
    while (high - low > 1) {
      const std::int32_t middle = low + (high - low) / 2;
      if (startOf(middle) <= offset) low = middle; else high = middle;
    }
    // Lines that store nothing start where the next one does: the last line starting there holds it.
    const std::size_t start = startOf(low);
    return {low, start, start + static_cast<std::size_t>(lines_.line(low).stored)};
  }

 private:
  std::size_t startOf(std::int32_t line) const {
    return static_cast<std::size_t>(lines_.line(line).text.data() - stretch_.bytes);
  }

  const LineStore& lines_;
  LineStore::Stretch stretch_;
};

LinePlace firstInRun(const Run& run, const FoldedPattern& pattern) {
  std::size_t at = 0;
  while ((at = pattern.findFirst(run.bytes(), run.size(), at)) != FoldedPattern::npos) {
    const Run::Place line = run.placeOf(at);
    const std::size_t matchEnd = at + pattern.size();
    // The text of a line ended at its first NUL for the string functions the search was written
    // with: a match reaching past one does not count, and nor does any later match in that line.
    if (matchEnd <= line.end && std::memchr(run.bytes() + line.start, 0, matchEnd - line.start) == nullptr) {
      return {line.line, static_cast<int>(at - line.start)};
    }
    at = line.end;
  }
  return {};
}

LinePlace lastInRun(const Run& run, const FoldedPattern& pattern) {
  std::size_t end = run.size();
  std::size_t at = 0;
  while ((at = pattern.findLast(run.bytes(), end)) != FoldedPattern::npos) {
    const Run::Place line = run.placeOf(at);
    if (at + pattern.size() <= line.end) return {line.line, static_cast<int>(at - line.start)};
    end = line.end;  // every match of this line that fits ends there or before
  }
  return {};
}

}  // namespace

std::optional<LinePlace> searchLinesForward(const LineStore& lines, std::int32_t first, std::int32_t end,
                                            const FoldedPattern& pattern, const GiveUp& giveUp) {
  for (std::int32_t l = first; l < end;) {
    if (giveUp()) return std::nullopt;
    const LineStore::Stretch stretch = lines.stretchFrom(l, end);
    if (const LinePlace place = firstInRun(Run(lines, stretch), pattern); place.found()) return place;
    l += stretch.count;
  }
  return LinePlace{};
}

std::optional<LinePlace> searchLinesBackward(const LineStore& lines, std::int32_t first, std::int32_t end,
                                             const FoldedPattern& pattern, const GiveUp& giveUp) {
  for (std::int32_t l = end - 1; l >= first;) {
    if (giveUp()) return std::nullopt;
    const LineStore::Stretch stretch = lines.stretchTo(l, first);
    if (const LinePlace place = lastInRun(Run(lines, stretch), pattern); place.found()) return place;
    l -= stretch.count;
  }
  return LinePlace{};
}

}  // namespace viewer

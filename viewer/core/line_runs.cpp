#include "viewer/core/line_runs.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace viewer {
namespace {

// Enough lines that a run is a long stretch of bytes, few enough that its table stays in cache.
constexpr int RunLines = 1024;

// Lines whose bytes follow one another: where they start, and where each line ends, counted from
// the run's first byte.
struct Run {
  const unsigned char* bytes = nullptr;
  std::int32_t firstLine = 0;
  int count = 0;
  std::array<std::uint32_t, RunLines> ends{};

  std::uint32_t size() const { return count == 0 ? 0 : ends[static_cast<std::size_t>(count - 1)]; }
  // The line (within the run) holding the byte at offset.
  int lineAt(std::size_t offset) const {
    return static_cast<int>(std::upper_bound(ends.begin(), ends.begin() + count, offset) - ends.begin());
  }
  std::uint32_t lineStart(int line) const { return line == 0 ? 0 : ends[static_cast<std::size_t>(line - 1)]; }
  std::uint32_t lineEnd(int line) const { return ends[static_cast<std::size_t>(line)]; }
};

const unsigned char* bytesOf(const TextLine& line) {
  return reinterpret_cast<const unsigned char*>(line.text.data());
}

// The run that starts at line first, taking lines up to end - 1 while they follow in memory.
// Returns the line after the run.
std::int32_t gatherForward(const LineStore& lines, std::int32_t first, std::int32_t end, Run& run) {
  TextLine line = lines.line(first);
  run.bytes = bytesOf(line);
  run.firstLine = first;
  run.count = 0;
  std::uint32_t size = 0;
  std::int32_t l = first;
  for (;;) {
    size += static_cast<std::uint32_t>(line.stored);
    run.ends[static_cast<std::size_t>(run.count++)] = size;
    if (++l == end || run.count == RunLines) return l;
    line = lines.line(l);
    if (bytesOf(line) != run.bytes + size) return l;
  }
}

// The run that ends at line last, taking lines down to first while they follow in memory.
// Returns the line before the run.
std::int32_t gatherBackward(const LineStore& lines, std::int32_t first, std::int32_t last, Run& run) {
  // The stored counts go into ends from the top down, and are added up once the run is known.
  TextLine line = lines.line(last);
  std::int32_t l = last;
  int count = 0;
  for (;;) {
    run.bytes = bytesOf(line);
    run.ends[static_cast<std::size_t>(RunLines - 1 - count++)] = static_cast<std::uint32_t>(line.stored);
    if (l == first || count == RunLines) break;
    const TextLine before = lines.line(l - 1);
    if (bytesOf(before) + before.stored != run.bytes) break;
    line = before;
    --l;
  }
  run.firstLine = l;
  run.count = count;
  std::copy(run.ends.end() - count, run.ends.end(), run.ends.begin());
  std::uint32_t size = 0;
  for (int i = 0; i < count; ++i) run.ends[static_cast<std::size_t>(i)] = size += run.ends[static_cast<std::size_t>(i)];
  return l - 1;
}

LinePlace firstInRun(const Run& run, const FoldedPattern& pattern) {
  const std::size_t size = run.size();
  std::size_t at = 0;
  while ((at = pattern.findFirst(run.bytes, size, at)) != FoldedPattern::npos) {
    const int line = run.lineAt(at);
    const std::uint32_t start = run.lineStart(line);
    const std::size_t matchEnd = at + pattern.size();
    // The text of a line ended at its first NUL for the string functions the search was written
    // with: a match reaching past one does not count, and nor does any later match in that line.
    if (matchEnd <= run.lineEnd(line) && std::memchr(run.bytes + start, 0, matchEnd - start) == nullptr) {
      return {run.firstLine + line, static_cast<int>(at - start)};
    }
    at = run.lineEnd(line);
  }
  return {};
}

LinePlace lastInRun(const Run& run, const FoldedPattern& pattern) {
  std::size_t end = run.size();
  std::size_t at = 0;
  while ((at = pattern.findLast(run.bytes, end)) != FoldedPattern::npos) {
    const int line = run.lineAt(at);
    if (at + pattern.size() <= run.lineEnd(line)) {
      return {run.firstLine + line, static_cast<int>(at - run.lineStart(line))};
    }
    end = run.lineEnd(line);  // every match of this line that fits ends there or before
  }
  return {};
}

}  // namespace

std::optional<LinePlace> searchLinesForward(const LineStore& lines, std::int32_t first, std::int32_t end,
                                            const FoldedPattern& pattern, const GiveUp& giveUp) {
  Run run;
  for (std::int32_t l = first; l < end;) {
    if (giveUp()) return std::nullopt;
    l = gatherForward(lines, l, end, run);
    if (const LinePlace place = firstInRun(run, pattern); place.found()) return place;
  }
  return LinePlace{};
}

std::optional<LinePlace> searchLinesBackward(const LineStore& lines, std::int32_t first, std::int32_t end,
                                             const FoldedPattern& pattern, const GiveUp& giveUp) {
  Run run;
  for (std::int32_t l = end - 1; l >= first;) {
    if (giveUp()) return std::nullopt;
    l = gatherBackward(lines, first, l, run);
    if (const LinePlace place = lastInRun(run, pattern); place.found()) return place;
  }
  return LinePlace{};
}

}  // namespace viewer

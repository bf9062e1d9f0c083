// Searching many display lines at once: lines whose bytes lie one after another in the store are
// gathered into a run and scanned as one stretch of bytes, and only a match found there is mapped
// back to its line. A match never crosses the end of a line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "viewer/core/folded_pattern.h"
#include "viewer/core/line_store.h"

namespace viewer {

// Where a match starts: its line and column; line -1 for none.
struct LinePlace {
  std::int32_t line = -1;
  int column = -1;
  bool found() const { return line >= 0; }
};

// Asked between runs: true gives the search up.
using GiveUp = std::function<bool()>;

// The first match in lines first .. end - 1, each searched from its column 0, a match after a NUL
// in its line not counting; nullopt when given up.
std::optional<LinePlace> searchLinesForward(const LineStore& lines, std::int32_t first, std::int32_t end,
                                            const FoldedPattern& pattern, const GiveUp& giveUp);
// The last match in lines first .. end - 1, each from its last stored byte; nullopt when given up.
std::optional<LinePlace> searchLinesBackward(const LineStore& lines, std::int32_t first, std::int32_t end,
                                             const FoldedPattern& pattern, const GiveUp& giveUp);

}  // namespace viewer

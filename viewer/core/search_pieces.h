// A search over many lines, cut into pieces that workers take in order and search side by side.
// The first piece in the search's order with a match decides; pieces after it give up as soon as
// it is known. Only the calling thread asks whether to stop, as the searched lines add up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "viewer/core/folded_pattern.h"
#include "viewer/core/line_runs.h"

namespace viewer {

// How a search is cut: 0 leaves the choice to the search (a worker a usable processor; pieces sized
// to the document). Tests force small pieces to reach the edges between them.
struct SearchCut {
  std::size_t workers = 0;
  std::int32_t pieceLines = 0;
};

// Asked with the offset (lines from the first searched) of the line about to be searched; false
// stops the search.
using OffsetCheck = std::function<bool(std::int64_t offset)>;

struct PieceSearchJob {
  const LineStore& lines;
  const FoldedPattern& pattern;
  bool forward;
  // The line at offset 0, searched before: the pieces hold the lines at offsets 1 .. count.
  std::int32_t start;
  std::int32_t count;
  SearchCut cut;
};

// The first match in the job's order, none when there is none or when check said stop (then
// stopped is set).
LinePlace searchPieces(const PieceSearchJob& job, const OffsetCheck& check, bool& stopped);

}  // namespace viewer

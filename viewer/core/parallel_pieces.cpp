#include "viewer/core/parallel_pieces.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system/processor_count.h"

namespace viewer {

std::size_t piecesFor(std::size_t bytes, std::size_t minimumPiece) {
  const auto processors = static_cast<std::size_t>(platform::usableProcessors());
  return std::clamp<std::size_t>(bytes / std::max<std::size_t>(minimumPiece, 1), 1, processors);
}

void runPieces(std::size_t pieces, const std::function<void(std::size_t)>& work, PieceThreads threads) {
  std::vector<std::exception_ptr> failures(pieces);
  const auto run = [&work, &failures](std::size_t piece) {
    try {
      work(piece);
    } catch (...) {
      failures[piece] = std::current_exception();
    }
  };
  std::vector<std::jthread> started;
  std::size_t next = 1;
  if (threads == PieceThreads::Own) {
    started.reserve(pieces > 0 ? pieces - 1 : 0);
    try {
      for (; next < pieces; ++next) started.emplace_back(run, next);
    } catch (const std::system_error&) {
      // No more threads: the pieces not started run here, after the first.
    }
  }
  if (pieces > 0) run(0);
  for (std::size_t piece = next; piece < pieces; ++piece) run(piece);
  started.clear();  // joins
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace viewer

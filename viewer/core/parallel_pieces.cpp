#include "viewer/core/parallel_pieces.h"

#include <algorithm>
#include <exception>
#include <latch>
#include <system_error>
#include <thread>
#include <utility>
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
  // The pieces wait until every thread is started: starting a thread maps its stack, which waits
  // for every page fault in progress, and pieces that fill fresh memory fault all the time; started
  // one by one as they were, the last began tens of milliseconds after the first.
  std::latch startAll(1);
  // Released once, at the latest when leaving by an exception, before started joins its threads.
  struct Release {
    std::latch& latch;
    bool done = false;
    void operator()() {
      if (!std::exchange(done, true)) latch.count_down();
    }
    ~Release() { (*this)(); }
  } release{startAll};
  std::size_t next = 1;
  if (threads == PieceThreads::Own) {
    started.reserve(pieces > 0 ? pieces - 1 : 0);
    try {
      for (; next < pieces; ++next) {
        started.emplace_back([&run, &startAll](std::size_t piece) {
          startAll.wait();
          run(piece);
        }, next);
      }
    } catch (const std::system_error&) {
      // No more threads: the pieces not started run here, after the first.
    }
  }
  release();
  if (pieces > 0) run(0);
  for (std::size_t piece = next; piece < pieces; ++piece) run(piece);
  started.clear();  // joins
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace viewer

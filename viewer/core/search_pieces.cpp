#include "viewer/core/search_pieces.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "viewer/core/parallel_pieces.h"

namespace viewer {
namespace {

// A worker for fewer lines than this costs more to start than it saves.
constexpr std::size_t MinimumWorkerLines = 32768;
// Pieces per worker, so that a worker slowed by others' work delays the end by one small piece.
constexpr std::int32_t PiecesPerWorker = 8;
constexpr std::int32_t SmallestPiece = 1024;
constexpr std::int32_t LargestPiece = 16384;

enum class PieceState : unsigned char { Waiting, Searched, Found };

class PieceSearch {
 public:
  PieceSearch(const PieceSearchJob& job, const OffsetCheck& check) : job_(job), check_(check) {
    std::size_t workers = job.cut.workers > 0 ? job.cut.workers
                                              : piecesFor(static_cast<std::size_t>(job.count), MinimumWorkerLines);
    pieceLines_ = job.cut.pieceLines > 0
                      ? job.cut.pieceLines
                      : std::clamp<std::int32_t>(job.count / (static_cast<std::int32_t>(workers) * PiecesPerWorker),
                                                 SmallestPiece, LargestPiece);
    pieces_ = (static_cast<std::size_t>(job.count) + static_cast<std::size_t>(pieceLines_) - 1) /
              static_cast<std::size_t>(pieceLines_);
    workers_ = std::min(workers, pieces_);
    states_.assign(pieces_, PieceState::Waiting);
    places_.resize(pieces_);
    best_ = pieces_;
  }

  LinePlace run(bool& stopped) {
    runPieces(workers_, [this](std::size_t worker) { work(worker); });
    stopped = stopped_;
    if (stopped_) return {};
    return best_ < pieces_ ? places_[best_] : LinePlace{};
  }

 private:
  std::int64_t firstOffset(std::size_t piece) const {
    return 1 + static_cast<std::int64_t>(piece) * pieceLines_;
  }
  std::int32_t lineAt(std::int64_t offset) const {
    return static_cast<std::int32_t>(job_.forward ? job_.start + offset : job_.start - offset);
  }

  void work(std::size_t worker) {
    for (;;) {
      if (worker == 0 && !checkProgress()) return;
      const std::size_t piece = next_.fetch_add(1);
      if (piece >= pieces_ || piece > best_.load() || stopped_.load()) break;
      const std::optional<LinePlace> place = search(piece);
      if (!place) break;  // a piece before it has a match, so every later one is useless too
      finish(piece, *place);
    }
    if (worker == 0) awaitDecision();
  }

  std::optional<LinePlace> search(std::size_t piece) const {
    const std::int64_t first = firstOffset(piece);
    const std::int64_t last = std::min<std::int64_t>(first + pieceLines_ - 1, job_.count);
    const GiveUp giveUp = [this, piece] { return stopped_.load(std::memory_order_relaxed) ||
                                                 best_.load(std::memory_order_relaxed) < piece; };
    if (job_.forward) return searchLinesForward(job_.lines, lineAt(first), lineAt(last) + 1, job_.pattern, giveUp);
    return searchLinesBackward(job_.lines, lineAt(last), lineAt(first) + 1, job_.pattern, giveUp);
  }

  // A piece may be searched twice (see awaitDecision): the same result either way, told once.
  void finish(std::size_t piece, LinePlace place) {
    const std::lock_guard lock(mutex_);
    if (states_[piece] != PieceState::Waiting) return;
    states_[piece] = place.found() ? PieceState::Found : PieceState::Searched;
    places_[piece] = place;
    if (place.found() && piece < best_.load()) best_.store(piece);
  }

  // Moves the frontier over the pieces searched in order. Called with the mutex held.
  void advance() {
    while (frontier_ < pieces_ && states_[frontier_] == PieceState::Searched) ++frontier_;
  }
  bool decided() const {
    return stopped_.load() || frontier_ == pieces_ || states_[frontier_] == PieceState::Found;
  }
  // Asks check for the lines searched in order so far; false when it said stop.
  bool askFor(std::int64_t frontierOffset) {
    if (check_(std::min<std::int64_t>(frontierOffset, job_.count))) return true;
    stopped_.store(true);
    return false;
  }
  bool checkProgress() {
    std::unique_lock lock(mutex_);
    advance();
    const std::int64_t offset = firstOffset(frontier_);
    lock.unlock();
    return askFor(offset);
  }
  // The calling thread stays until the pieces that decide the result are searched, asking as
  // they end. It does not wait for the piece at the frontier: it searches it too, since the worker
  // searching it may have lost its processor to other work on a busy machine, and the one that
  // ends first tells.
  void awaitDecision() {
    for (;;) {
      std::unique_lock lock(mutex_);
      advance();
      const bool done = decided();
      const std::size_t piece = frontier_;
      lock.unlock();
      if (done || !askFor(firstOffset(piece))) return;
      if (const std::optional<LinePlace> place = search(piece)) finish(piece, *place);
    }
  }

  const PieceSearchJob& job_;
  const OffsetCheck& check_;
  std::int32_t pieceLines_ = 1;
  std::size_t pieces_ = 0;
  std::size_t workers_ = 1;
  std::atomic<std::size_t> next_{0};
  // The earliest piece with a match, pieces_ for none yet.
  std::atomic<std::size_t> best_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::vector<PieceState> states_;
  std::vector<LinePlace> places_;
  std::size_t frontier_ = 0;  // the first piece not yet searched, in order
};

}  // namespace

LinePlace searchPieces(const PieceSearchJob& job, const OffsetCheck& check, bool& stopped) {
  stopped = false;
  if (job.count <= 0) return {};
  PieceSearch search(job, check);
  return search.run(stopped);
}

}  // namespace viewer

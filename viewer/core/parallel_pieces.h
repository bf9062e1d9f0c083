// Work cut into pieces that run side by side, one thread a piece, for the long steps over a whole
// document (loading, searching). The calling thread runs the first piece itself, so one piece costs
// no thread at all.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace viewer {

// How many pieces a job of this many bytes is worth cutting into: one a usable processor, but no
// piece smaller than minimumPiece, whose thread would cost more than it saves.
std::size_t piecesFor(std::size_t bytes, std::size_t minimumPiece);

// Whether pieces get threads of their own, or all run on the calling thread, one after another: the
// same work in the same pieces, for a fuzz target that must not start threads for every input.
enum class PieceThreads { Own, Caller };

// The threads of a job of several steps, each step cut into the same pieces: they are started once,
// before the first step, and wait between steps. Starting fifteen threads costs a millisecond or
// more, and a load has four steps; a thread started while others fill fresh memory waits behind
// their page faults to map its stack.
class PieceCrew {
 public:
  // Threads for pieces 1 .. pieces - 1 (the calling thread runs piece 0), unless threads says
  // that every piece runs on the calling thread. Pieces whose thread cannot be started run on the
  // calling thread too.
  PieceCrew(std::size_t pieces, PieceThreads threads);
  ~PieceCrew();
  PieceCrew(const PieceCrew&) = delete;
  PieceCrew& operator=(const PieceCrew&) = delete;

  // Runs work(0) .. work(count - 1) (count at most the crew's pieces) side by side and returns when all have
  // returned. An exception thrown by a piece is thrown again here once every piece has ended (the
  // first one thrown, by piece order). Once the calling thread is done with its own pieces it
  // calls whileWaiting, if given, every WaitingCallPeriod until the others are done: the piece it
  // ran may end long before theirs, and a step the user may stop must still be asked about. What
  // whileWaiting throws is thrown here too, after the pieces' own, once every piece has ended.
  void run(std::size_t count, const std::function<void(std::size_t)>& work,
           const std::function<void()>& whileWaiting = {});
  void run(const std::function<void(std::size_t)>& work, const std::function<void()>& whileWaiting = {}) {
    run(pieces_, work, whileWaiting);
  }

  static constexpr std::chrono::milliseconds WaitingCallPeriod{10};

 private:
  void serve(std::size_t piece);
  void runHere(std::size_t piece, const std::function<void(std::size_t)>& work);
  void end();

  std::size_t pieces_;
  std::mutex mutex_;
  std::condition_variable stepStarted_;
  std::condition_variable stepEnded_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t stepCount_ = 0;
  std::uint64_t step_ = 0;
  std::size_t busy_ = 0;  // threads not yet done with the current step
  bool ending_ = false;
  std::vector<std::exception_ptr> failures_;
  std::vector<std::thread> threads_;  // threads_[k] runs piece k + 1
};

// Runs work(0) .. work(pieces - 1), side by side, and returns when all have returned: a job of one
// step over memory already filled (a search), whose pieces start as their threads do. An exception
// thrown by a piece is thrown again here once every piece has ended (the first one thrown, by piece
// order). When no thread can be started, the pieces run one after another on this thread.
void runPieces(std::size_t pieces, const std::function<void(std::size_t)>& work,
               PieceThreads threads = PieceThreads::Own);

}  // namespace viewer

/*
 * Runs numbered pieces of a job side by side, with piece 0 on the calling thread. A PieceCrew
 * keeps its threads between steps: run publishes a step under the mutex and raises step_, each
 * thread in serve wakes, runs its piece if the step has one for it, and counts busy_ down, and run
 * waits for zero. runPieces starts and joins threads for one step instead. Both keep a failure
 * slot per piece and rethrow only after the pieces have ended, since these still use the caller's
 * work.
 */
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
  // With a minimum of 1 MB on four processors, 10 MB gives 10, cut to 4, and 300 bytes gives 0,
  // raised to 1.
  return std::clamp<std::size_t>(bytes / std::max<std::size_t>(minimumPiece, 1), 1, processors);
}

PieceCrew::PieceCrew(std::size_t pieces, PieceThreads threads) : pieces_(pieces), failures_(pieces) {
  if (threads != PieceThreads::Own || pieces < 2) return;
  threads_.reserve(pieces - 1);
  try {
    for (std::size_t piece = 1; piece < pieces; ++piece) threads_.emplace_back([this, piece] { serve(piece); });
  } catch (const std::system_error&) {
    // No more threads: the pieces without one run on the calling thread.
  } catch (...) {
    // The destructor does not run when the constructor throws, and destroying a thread still
    // joinable would end the process.
    end();
    throw;
  }
}

PieceCrew::~PieceCrew() { end(); }

void PieceCrew::end() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  stepStarted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void PieceCrew::runHere(std::size_t piece, const std::function<void(std::size_t)>& work) {
  try {
    work(piece);
  } catch (...) {
    failures_[piece] = std::current_exception();
  }
}

void PieceCrew::serve(std::size_t piece) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Comparing step numbers means a step announced before this thread waits is not missed, and a
    // spurious wakeup runs nothing twice.
    stepStarted_.wait(lock, [&] { return ending_ || step_ != seen; });
    if (ending_) return;
    seen = step_;
    const std::function<void(std::size_t)>* work = work_;
    const bool mine = piece < stepCount_;
    lock.unlock();
    if (mine) runHere(piece, *work);
    lock.lock();
    // Threads without a piece in this step count down too, because run sets busy_ to the number of
    // threads, not of pieces.
    if (--busy_ == 0) stepEnded_.notify_one();
  }
}

void PieceCrew::run(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void()>& whileWaiting) {
  count = std::min(count, pieces_);
  std::fill(failures_.begin(), failures_.end(), nullptr);
  if (!threads_.empty()) {
    {
      const std::lock_guard lock(mutex_);
      work_ = &work;
      stepCount_ = count;
      busy_ = threads_.size();
      ++step_;
    }
    stepStarted_.notify_all();
  }
  if (count > 0) runHere(0, work);
  // With 8 pieces and only 3 threads started, pieces 4 to 7 run here.
  for (std::size_t piece = threads_.size() + 1; piece < count; ++piece) runHere(piece, work);
  // What whileWaiting throws waits too: the others' pieces are still running on work.
  std::exception_ptr waitingFailure;
  if (!threads_.empty()) {
    std::unique_lock lock(mutex_);
    const auto allDone = [this] { return busy_ == 0; };
    if (!whileWaiting) {
      stepEnded_.wait(lock, allDone);
    } else {
      while (!stepEnded_.wait_for(lock, WaitingCallPeriod, allDone)) {
        // Threads need the mutex to count busy_ down, so it is not held during the call.
        lock.unlock();
        try {
          if (!waitingFailure) whileWaiting();
        } catch (...) {
          waitingFailure = std::current_exception();
        }
        lock.lock();
      }
    }
  }
  for (std::size_t piece = 0; piece < count; ++piece) {
    if (failures_[piece]) std::rethrow_exception(failures_[piece]);
  }
  if (waitingFailure) std::rethrow_exception(waitingFailure);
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

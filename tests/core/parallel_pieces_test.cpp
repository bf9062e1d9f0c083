/*
 * Checks numbered pieces of work run as a single job by runPieces, and as repeated steps by
 * PieceCrew, which keeps its threads from one step to the next. The pieces leave their traces in
 * atomics or in vector slots of their own, and the assertions read them once the run has returned,
 * so the tests rely on the return coming after the last piece. One case makes thread creation fail
 * inside a forked child, which reports through its exit status.
 */
#include "viewer/core/parallel_pieces.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/system/processor_count.h"

namespace viewer {
namespace {

TEST(RunPieces, RunsEveryPieceOnceAndReturnsWhenAllHaveEnded) {
  // With zero pieces the work must not be called at all: a call would index an empty vector.
  for (const std::size_t pieces : {0u, 1u, 2u, 37u}) {
    std::vector<std::atomic<int>> runs(pieces);
    runPieces(pieces, [&runs](std::size_t piece) { ++runs[piece]; });
    for (std::size_t piece = 0; piece < pieces; ++piece) EXPECT_EQ(runs[piece], 1) << pieces << " pieces, piece " << piece;
  }
}

TEST(RunPieces, OnTheCallersThreadThePiecesRunInOrderThere) {
  std::vector<std::size_t> order;
  const auto caller = std::this_thread::get_id();
  // The plain vector needs no lock because PieceThreads::Caller keeps the pieces on this thread,
  // one after another.
  runPieces(5, [&](std::size_t piece) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(piece);
  }, PieceThreads::Caller);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(RunPieces, ThrowsTheFirstPiecesExceptionAfterEveryPieceHasEnded) {
  std::atomic<int> ended = 0;
  try {
    runPieces(8, [&ended](std::size_t piece) {
      // Counted before the throws, so pieces 3 and 5 are among the 8 expected at the end.
      ++ended;
      // Piece 5 may well throw earlier in time than piece 3. The exception expected is still that
      // of the lowest-numbered piece, whatever the timing.
      if (piece == 5) throw std::runtime_error("five");
      if (piece == 3) throw std::runtime_error("three");
    });
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
  }
  EXPECT_EQ(ended, 8);
}

TEST(PieceCrew, EveryStepRunsItsPiecesOnTheThreadsStartedForTheFirst) {
  constexpr std::size_t Pieces = 6;
  PieceCrew crew(Pieces, PieceThreads::Own);
  std::vector<std::thread::id> first(Pieces);
  crew.run([&first](std::size_t piece) { first[piece] = std::this_thread::get_id(); });
  EXPECT_EQ(first[0], std::this_thread::get_id());
  for (int step = 0; step < 20; ++step) {
    // The count cycles through 1 to 6: step 0 gives 1, step 5 gives 6, step 6 gives 1 again.
    // Threads thus sit out small steps and must still be there, for the same piece, in a larger
    // one.
    const std::size_t count = 1 + static_cast<std::size_t>(step) % Pieces;
    std::vector<std::atomic<int>> runs(Pieces);
    std::vector<std::thread::id> on(Pieces);
    crew.run(count, [&](std::size_t piece) {
      ++runs[piece];
      on[piece] = std::this_thread::get_id();
    });
    for (std::size_t piece = 0; piece < Pieces; ++piece) {
      EXPECT_EQ(runs[piece], piece < count ? 1 : 0) << "step " << step << ", piece " << piece;
      if (piece < count) {
        EXPECT_EQ(on[piece], first[piece]) << "step " << step << ", piece " << piece;
      }
    }
  }
}

TEST(PieceCrew, AStepThatThrowsLeavesTheCrewReadyForTheNext) {
  PieceCrew crew(4, PieceThreads::Own);
  EXPECT_THROW(crew.run([](std::size_t piece) {
    if (piece == 2) throw std::runtime_error("two");
  }), std::runtime_error);
  std::atomic<int> ran = 0;
  crew.run([&ran](std::size_t) { ++ran; });
  EXPECT_EQ(ran, 4);
}

// The sanitizers reserve more address space than any limit that still lets a thread start.
#if defined(__SANITIZE_ADDRESS__)
#define PAGEWALK_ADDRESS_LIMITS_WORK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAGEWALK_ADDRESS_LIMITS_WORK 0
#endif
#endif
#ifndef PAGEWALK_ADDRESS_LIMITS_WORK
// Also reached when __has_feature exists but reports no address sanitizer.
#define PAGEWALK_ADDRESS_LIMITS_WORK 1
#endif

TEST(PieceCrew, TheCallingThreadIsCalledWhileItWaitsForTheOthers) {
  PieceCrew crew(3, PieceThreads::Own);
  const auto caller = std::this_thread::get_id();
  std::atomic<int> calls = 0;
  std::atomic<bool> elsewhere = false;
  crew.run(
      [&calls](std::size_t piece) {
        // Piece 1 ends only once the caller, long done with piece 0, has been called a few times.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Only piece 1 loops. The deadline turns a crew that never calls back into a failed
        // expectation instead of a hang.
        while (piece == 1 && calls < 3 && std::chrono::steady_clock::now() < giveUp) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      },
      [&] {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        ++calls;
      });
  EXPECT_GE(calls, 3);
  EXPECT_FALSE(elsewhere);

  const int before = calls;
  crew.run([](std::size_t piece) {
    // The pause keeps the caller waiting long enough for a callback left over from the step before
    // to show itself in the count.
    if (piece == 2) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  });
  EXPECT_EQ(calls, before) << "a step given nothing to call calls nothing";
}

TEST(PieceCrew, WhatTheWaitingCallThrowsComesOnlyOnceEveryPieceHasEnded) {
  PieceCrew crew(3, PieceThreads::Own);
  std::atomic<int> ended = 0;
  std::atomic<int> calls = 0;
  EXPECT_THROW(crew.run(
                   [&](std::size_t piece) {
                     // The others end only once the caller has been called, and a while after.
                     const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                     while (piece > 0 && calls == 0 && std::chrono::steady_clock::now() < giveUp) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     }
                     // The pause comes after the throw, so an exception passed on too early would
                     // leave ended short of 3, and a second call would have time to raise calls to
                     // 2.
                     if (piece > 0) std::this_thread::sleep_for(std::chrono::milliseconds(40));
                     ++ended;
                   },
                   [&calls] {
                     ++calls;
                     throw std::runtime_error("asked");
                   }),
               std::runtime_error);
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(calls, 1) << "not called again once it threw";
  std::atomic<int> again = 0;
  crew.run([&again](std::size_t) { ++again; });
  EXPECT_EQ(again, 3);
}

TEST(RunPieces, WhenThreadsRunOutThePiecesNotStartedRunOnTheCallersThread) {
  if (!PAGEWALK_ADDRESS_LIMITS_WORK) GTEST_SKIP() << "an address-space limit cannot hold under the sanitizers";
  // The limit is set in a child process because it would otherwise stay in force for the tests
  // that follow.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a crew whose threads waited for a step that never comes would hang here
    // The first number in statm is the address space in use, counted in pages. With 2000 pages of
    // 4096 bytes, the limit becomes 8192000 + 20971520 = 29163520 bytes.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // Room for a thread stack or two more: the rest cannot start.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{20} << 20);
    const rlimit address{limit, limit};
    if (setrlimit(RLIMIT_AS, &address) != 0) _exit(3);
    // The exit status for one job of 16 pieces run by runAll(work): 0 when it went as it should.
    const auto outcome = [](const auto& runAll) {
      std::vector<std::atomic<int>> runs(16);
      std::atomic<bool> onOtherThread = false;
      std::atomic<bool> laterOnCaller = false;
      const auto caller = std::this_thread::get_id();
      runAll([&](std::size_t piece) {
        ++runs[piece];
        if (std::this_thread::get_id() != caller) onOtherThread = true;
        // Piece 0 is left out because the caller runs it even when every thread starts; only a
        // later piece there shows that a thread was missing.
        if (std::this_thread::get_id() == caller && piece > 0) laterOnCaller = true;
      });
      for (const auto& count : runs) if (count != 1) return 1;
      return !onOtherThread ? 2 : !laterOnCaller ? 4 : 0;
    };
    if (const int status = outcome([](const auto& work) { runPieces(16, work); }); status != 0) _exit(status);
    PieceCrew crew(16, PieceThreads::Own);
    // The second step shows that the crew does not wait for threads that never started.
    for (int step = 0; step < 2; ++step) {
      if (const int status = outcome([&crew](const auto& work) { crew.run(work); }); status != 0) _exit(10 + status);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A hang ends here too, as death by the signal that alarm raises.
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "runPieces, or 10 + for a crew's step: 1: a piece did not run once; "
                                       "2: no thread started at all; 3: no limit; 4: every thread started";
}

TEST(PiecesFor, OneAProcessorAtMostAndNoneSmallerThanTheMinimum) {
  const auto processors = static_cast<std::size_t>(platform::usableProcessors());
  EXPECT_EQ(piecesFor(0, 1000), 1u);
  EXPECT_EQ(piecesFor(999, 1000), 1u);
  // 2000 items at 1000 or more each make two pieces, or one on a single processor.
  EXPECT_EQ(piecesFor(2000, 1000), std::min<std::size_t>(2, processors));
  EXPECT_EQ(piecesFor(std::size_t{1} << 40, 1000), processors);
  // A minimum of 0 must not end in a division by zero; five items then give at most five pieces.
  EXPECT_EQ(piecesFor(5, 0), std::min<std::size_t>(5, processors));
}

}  // namespace
}  // namespace viewer

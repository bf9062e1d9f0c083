#include "viewer/core/parallel_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/system/processor_count.h"

namespace viewer {
namespace {

TEST(RunPieces, RunsEveryPieceOnceAndReturnsWhenAllHaveEnded) {
  for (const std::size_t pieces : {0u, 1u, 2u, 37u}) {
    std::vector<std::atomic<int>> runs(pieces);
    runPieces(pieces, [&runs](std::size_t piece) { ++runs[piece]; });
    for (std::size_t piece = 0; piece < pieces; ++piece) EXPECT_EQ(runs[piece], 1) << pieces << " pieces, piece " << piece;
  }
}

TEST(RunPieces, OnTheCallersThreadThePiecesRunInOrderThere) {
  std::vector<std::size_t> order;
  const auto caller = std::this_thread::get_id();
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
      ++ended;
      if (piece == 5) throw std::runtime_error("five");
      if (piece == 3) throw std::runtime_error("three");
    });
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
  }
  EXPECT_EQ(ended, 8);
}

TEST(PiecesFor, OneAProcessorAtMostAndNoneSmallerThanTheMinimum) {
  const auto processors = static_cast<std::size_t>(platform::usableProcessors());
  EXPECT_EQ(piecesFor(0, 1000), 1u);
  EXPECT_EQ(piecesFor(999, 1000), 1u);
  EXPECT_EQ(piecesFor(2000, 1000), std::min<std::size_t>(2, processors));
  EXPECT_EQ(piecesFor(std::size_t{1} << 40, 1000), processors);
  EXPECT_EQ(piecesFor(5, 0), std::min<std::size_t>(5, processors));
}

}  // namespace
}  // namespace viewer

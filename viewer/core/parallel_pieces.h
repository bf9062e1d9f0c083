// Work cut into pieces that run side by side, one thread a piece, for the long steps over a whole
// document (loading, searching). The calling thread runs the first piece itself, so one piece costs
// no thread at all.
#pragma once

#include <cstddef>
#include <functional>

namespace viewer {

// How many pieces a job of this many bytes is worth cutting into: one a usable processor, but no
// piece smaller than minimumPiece, whose thread would cost more than it saves.
std::size_t piecesFor(std::size_t bytes, std::size_t minimumPiece);

// Whether pieces get threads of their own, or all run on the calling thread, one after another: the
// same work in the same pieces, for a fuzz target that must not start threads for every input.
enum class PieceThreads { Own, Caller };

// Runs work(0) .. work(pieces - 1), side by side, and returns when all have returned. An exception
// thrown by a piece is thrown again here once every piece has ended (the first one thrown, by piece
// order). When no thread can be started, the pieces run one after another on this thread.
void runPieces(std::size_t pieces, const std::function<void(std::size_t)>& work,
               PieceThreads threads = PieceThreads::Own);

}  // namespace viewer

// Loading a text of known size with all the processors the process may use. Display lines never
// cross a line end, so the text is cut at the line ends nearest after each 1/N of it into N pieces;
// each piece is read straight into its place of the store's source block, checked for UTF-8 and
// cut into lines where it lies, side by side with the others, and the pieces' lines are then
// joined in order. The lines are exactly those that reading the text from its start gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "viewer/core/line_store.h"
#include "viewer/core/parallel_pieces.h"
#include "viewer/core/text_encoding.h"

namespace viewer {

// A text of known size that can be read at any offset, from several threads at once.
struct PositionedSource {
  std::uint64_t size = 0;
  // Reads up to buffer.size() bytes at offset; fewer only at the end of the text, -1 on an error.
  std::function<std::ptrdiff_t(std::span<char> buffer, std::uint64_t offset)> readAt;
  // Asked on the calling thread only, about once a megabyte read; true stops the load, which
  // then ends where it was.
  std::function<bool()> stopRequested;
  // Called once, on the calling thread, with the text's first bytes (a megabyte or its whole
  // size) as soon as they are read: a reader may show the start of a long text before the rest
  // is in.
  std::function<void(std::string_view start)> startRead;
};

// The smallest piece worth a thread of its own: below it a text is read from its start.
inline constexpr std::size_t MinimumLoadPiece = std::size_t{1} << 20;

// The display lines of source, in the given number of pieces (tests force small pieces), appended
// to lines, as readTextLines makes them. False when a read failed before the end of the text; the
// lines before the failure stand. Throws std::bad_alloc as LineStore::append. The pieces run side
// by side unless threads says that they run on the calling thread.
bool readTextLinesInPieces(const PositionedSource& source, std::size_t pieces, LineStore& lines,
                           TextEncoding* encoding = nullptr, PieceThreads threads = PieceThreads::Own);

}  // namespace viewer

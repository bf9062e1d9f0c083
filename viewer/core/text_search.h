// Finding a text in the lines of a document, letters a to z compared as A to Z and every other
// byte as it is.
#pragma once

#include <functional>
#include <string_view>

#include "viewer/core/document.h"
#include "viewer/core/links.h"
#include "viewer/core/search_pieces.h"

namespace viewer {

// Asked from the calling thread before each SearchPieceLines lines of a search, counted in the
// search's order; true stops it, as if nothing were found.
using SearchStop = std::function<bool()>;
inline constexpr std::int32_t SearchPieceLines = 1 << 16;

// The first match at or after column from of line, or in a following line.
LineSpan findTextForward(const Document& document, std::int32_t line, std::string_view pattern,
                         int from, const SearchStop& stop = {}, const SearchCut& cut = {});
// The nearest match ending at or before column from of line, or in a preceding line (each from
// its last stored byte).
LineSpan findTextBackward(const Document& document, std::int32_t line, std::string_view pattern,
                          int from, const SearchStop& stop = {}, const SearchCut& cut = {});

}  // namespace viewer

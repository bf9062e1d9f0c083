// The text search written the plainest way, one line and one column at a time, for tests and fuzz
// targets to hold the real one against.
#pragma once

#include <cstdint>
#include <string_view>

#include "viewer/core/document.h"
#include "viewer/core/links.h"

namespace viewer {

LineSpan plainSearchForward(const Document& document, std::int32_t line, std::string_view pattern, int from);
LineSpan plainSearchBackward(const Document& document, std::int32_t line, std::string_view pattern, int from);

// A document read from bytes as a file is: slices of one block, tab lines copied elsewhere.
Document documentFromBytes(std::string_view bytes);

}  // namespace viewer

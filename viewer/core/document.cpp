/*
 * Steps through line numbers, stopping at the document's ends and refusing a start outside it.
 */
#include "viewer/core/document.h"

#include <algorithm>

namespace viewer {

std::int32_t lineForward(const Document& document, std::int32_t line, std::int32_t n) {
  if (line < 0 || line > document.last()) return NoLine;
  // Added in 64 bits, so a huge n stops at last() instead of overflowing.
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{line} + n, document.last()));
}

std::int32_t lineBack(const Document& document, std::int32_t line, std::int32_t n) {
  if (line < 0 || line > document.last()) return NoLine;
  return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{line} - n, 0));
}

}  // namespace viewer

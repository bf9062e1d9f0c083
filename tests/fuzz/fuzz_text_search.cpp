// Any document and any search text: the search, cut into pieces of a few lines and scanned by
// stretches of lines, finds what the plain search finds, forward and backward.
// Layout: piece lines, backward from column, start line, forward from column, pattern length,
// the pattern, the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/canary.h"
#include "tests/support/plain_search.h"
#include "viewer/core/text_search.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool same(const viewer::LineSpan& a, const viewer::LineSpan& b) {
  return a.line == b.line && a.span.start == b.span.start && a.span.end == b.span.end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // Pieces of a few lines on one worker: starting a thread would cost more than the whole search
  // (the tests in tests/core drive several workers).
  const viewer::SearchCut cut{1, 1 + data[0] % 9};
  const std::size_t patternSize = 1 + data[4] % 8;
  const auto* bytes = reinterpret_cast<const char*>(data);
  if (size < 5 + patternSize) return 0;
  const std::string_view pattern(bytes + 5, patternSize);
  const std::string_view text(bytes + 5 + patternSize, size - 5 - patternSize);

  const viewer::Document document = viewer::documentFromBytes(text);
  const std::int32_t line = static_cast<std::int32_t>(data[2] % (document.lines.count() + 2)) - 1;
  const int from = data[3] % 100 - 10;
  const int backFrom = data[1] % 100 - 10;

  const viewer::LineSpan forward = viewer::findTextForward(document, line, pattern, from, {}, cut);
  check(same(forward, viewer::plainSearchForward(document, line, pattern, from)));
  const viewer::LineSpan backward = viewer::findTextBackward(document, line, pattern, backFrom, {}, cut);
  check(same(backward, viewer::plainSearchBackward(document, line, pattern, backFrom)));
  FUZZ_CANARY(forward.line >= 3 && backward.found() && backward.line < forward.line - 2 && forward.span.start >= 60 &&
                  pattern.size() >= 4,
              "a match of four or more bytes at column 60 or later, three lines past the one found backward");
  return 0;
}

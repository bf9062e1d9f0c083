// Any line and any delimiters: link scanning stays inside the line, splitting keeps its limits,
// and position arguments give a line or -1.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/canary.h"
#include "viewer/core/links.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const viewer::Delimiters d{static_cast<char>(data[0]), static_cast<char>(data[1])};
  const int from = data[2] % 100 - 10;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const int length = static_cast<int>(text.size());

  const viewer::Span forward = viewer::findLinkForward(text, from, length, d);
  if (forward.found()) {
    check(forward.start >= from && forward.start < forward.end && forward.end < length);
    check(text[forward.start] == d.leading && text[forward.end] == d.trailing);
  }
  const viewer::Span backward = viewer::findLinkBackward(text, from, d);
  if (backward.found()) {
    check(backward.start < backward.end && backward.end <= from && backward.end < length);
    check(text[backward.start] == d.leading && text[backward.end] == d.trailing);
  }

  viewer::LinkParts parts;
  if (viewer::splitWords(text, parts)) {
    check(!parts.target.empty() && parts.target.size() <= viewer::LinkPartLimit);
    check(parts.argument.size() <= viewer::LinkPartLimit);
    check(parts.target.find(' ') == std::string::npos);
    FUZZ_CANARY(parts.target == "QUIZ.DAT" && parts.argument == "canary", "a link QUIZ.DAT with the argument canary");
  }

  const std::int32_t position = viewer::parsePosition(text);
  check(position >= -1);
  return 0;
}

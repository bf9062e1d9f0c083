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
    // Each part of the condition is a branch of its own, so the fuzzer nears it step by step; a
    // compare with a literal of another length would give it nothing to go by.
    FUZZ_CANARY(parts.target.size() == 8 && parts.target[4] == '.' && parts.argument.size() == 6 &&
                    parts.argument[0] == '-' && parts.argument[5] == '!',
                "a link of an eight-character name with a six-character search argument ending in !");
  }

  const std::int32_t position = viewer::parsePosition(text);
  check(position >= -1);
  return 0;
}

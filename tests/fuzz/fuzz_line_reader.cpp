// Any bytes, read as a document in pieces of any size: the whole-file reader and the one-line
// reader must agree (on the bytes shown, for a UTF-8 text), and every line must keep the shape the
// page display relies on. Loading the text in pieces side by side has a target of its own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fuzz/canary.h"
#include "viewer/core/line_reader.h"

namespace {

viewer::ByteSource sourceOf(const std::uint8_t* data, std::size_t size, std::size_t piece) {
  auto at = std::make_shared<std::size_t>(0);
  return [=](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min({buffer.size(), piece, size - *at});
    std::memcpy(buffer.data(), data + *at, n);
    *at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + data[0] % 97;
  const int width = 1 + data[1] % viewer::WrapWidth;
  data += 2;
  size -= 2;

  viewer::LineStore store;
  viewer::TextEncoding encoding = viewer::TextEncoding::Cp437;
  viewer::readTextLines(sourceOf(data, size, piece), store, size, &encoding);
  // A UTF-8 text is held as the CP437 bytes shown for it: the line reader reads those.
  std::string shown(reinterpret_cast<const char*>(data), size);
  if (encoding == viewer::TextEncoding::Utf8) {
    shown.resize(viewer::convertUtf8ToCp437(shown.data(), shown.size()));
    data = reinterpret_cast<const std::uint8_t*>(shown.data());
    size = shown.size();
  }

  // Buffers of a few lines, not the default 64 KB, which would cost more to clear than a whole input
  // to read, and whose refills an input of a few KB would never reach.
  const std::size_t chunk = 16 + 2 * piece;
  viewer::LineReader reader(sourceOf(data, size, 1 + piece / 3), viewer::WrapWidth, chunk);
  std::string_view read;
  std::int32_t index = 0;
  while (reader.next(read)) {
    check(index < store.count());
    const viewer::TextLine line = store.line(index);
    check(line.text == read);
    FUZZ_CANARY(index == 2 && line.length == viewer::WrapWidth && read.substr(0, 6) == "CANARY",
                "a third line that starts with CANARY and fills the whole width");
    check(line.length >= 0 && line.length <= viewer::WrapWidth && line.stored - line.length <= 2);
    for (int c = 0; c < line.length; ++c) check(read[c] != '\r' && read[c] != '\n' && read[c] != '\t');
    ++index;
  }
  check(index == store.count());

  viewer::LineReader narrow(sourceOf(data, size, piece), width, chunk);
  viewer::LineStore narrowLines;
  while (narrow.next(read)) {
    check(read.size() <= static_cast<std::size_t>(width) + 2);
    narrowLines.append(read);
    check(narrowLines.line(narrowLines.count() - 1).length <= width);
  }
  return 0;
}

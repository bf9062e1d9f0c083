// Any bytes, read as a document of known size cut into pieces: the pieces' lines, joined, must be
// the very lines and encoding that reading the text from its start gives, byte for byte.
// Input: the most the reader from the start gets at a time (1 + byte 0 % 97), the number of pieces
// (1 + byte 1 % 16), then the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/fuzz/canary.h"
#include "viewer/core/line_reader.h"
#include "viewer/core/parallel_load.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t readSize = 1 + data[0] % 97;
  const std::size_t pieces = 1 + data[1] % 16;
  data += 2;
  size -= 2;

  std::size_t at = 0;
  viewer::LineStore expected;
  viewer::TextEncoding expectedEncoding = viewer::TextEncoding::Cp437;
  viewer::readTextLines(
      [&](std::span<char> buffer) -> std::ptrdiff_t {
        const std::size_t n = std::min({buffer.size(), readSize, size - at});
        std::memcpy(buffer.data(), data + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      expected, size, &expectedEncoding);

  const viewer::PositionedSource source{
      size,
      [=](std::span<char> buffer, std::uint64_t offset) -> std::ptrdiff_t {
        const std::size_t n = std::min<std::size_t>(buffer.size(), size - offset);
        std::memcpy(buffer.data(), data + offset, n);
        return static_cast<std::ptrdiff_t>(n);
      },
      {},
      {}};
  viewer::LineStore store;
  viewer::TextEncoding encoding = viewer::TextEncoding::Cp437;
  // On this thread: the pieces are the same, and starting threads for every input would cost most
  // of the run; the tests and the sanitizer runs cover the threads.
  check(viewer::readTextLinesInPieces(source, pieces, store, &encoding, viewer::PieceThreads::Caller));
  check(encoding == expectedEncoding);
  check(store.count() == expected.count());
  for (std::int32_t i = 0; i < store.count(); ++i) check(store.line(i).text == expected.line(i).text);
  FUZZ_CANARY(pieces >= 4 && encoding == viewer::TextEncoding::Utf8 && store.count() > 2 &&
                  store.line(2).text.substr(0, 6) == "CANARY",
              "a UTF-8 text in four pieces or more whose third line starts with CANARY");
  return 0;
}

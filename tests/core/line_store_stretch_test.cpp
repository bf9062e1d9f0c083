// The stretches a search scans at once: lines that lie one after another, within one chunk.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/plain_search.h"
#include "viewer/core/line_store.h"

namespace viewer {
namespace {

// The stretch a case should give: its lowest line index, even when going back, its number of
// lines, and their stored bytes with line ends.
struct Expected {
  std::int32_t first;
  std::int32_t count;
  std::size_t size;
};

void expectStretch(const LineStore& lines, const LineStore::Stretch& s, Expected e, const std::string& where) {
  EXPECT_EQ(s.first, e.first) << where;
  EXPECT_EQ(s.count, e.count) << where;
  EXPECT_EQ(s.size, e.size) << where;
  // This compares addresses: the stretch has to point at the first line's own stored bytes, not at
  // equal text elsewhere.
  EXPECT_EQ(s.bytes, lines.line(e.first).text.data()) << where;
}

TEST(LineStoreStretch, SlicedLinesGoTogetherAndACopyStandsAlone) {
  // Lines of different lengths follow one another; the tab line is a copy elsewhere.
  const Document d = documentFromBytes("ab\r\ncde\r\n\tx\r\nf\r\ngh\nlast");
  const LineStore& lines = d.lines;
  ASSERT_EQ(lines.count(), 6);
  const struct {
    bool forward;
    std::int32_t index, bound;
    Expected expected;
  } cases[] = {
      {true, 0, 6, {0, 2, 9}},   {true, 1, 6, {1, 1, 5}}, {true, 2, 6, {2, 1, 11}},
      {true, 3, 6, {3, 3, 10}},  {true, 3, 5, {3, 2, 6}},     {false, 1, 0, {0, 2, 9}},
      {false, 1, 1, {1, 1, 5}},  {false, 2, 0, {2, 1, 11}},   {false, 5, 0, {3, 3, 10}},
  };
  for (const auto& c : cases) {
    const LineStore::Stretch s = c.forward ? lines.stretchFrom(c.index, c.bound) : lines.stretchTo(c.index, c.bound);
    expectStretch(lines, s, c.expected, (c.forward ? "from " : "to ") + std::to_string(c.index));
  }
}

TEST(LineStoreStretch, AUniformChunkIsOneStretchUpToItsEnd) {
  std::string text;
  for (int l = 0; l < 5000; ++l) text += "\r\n";
  const Document d = documentFromBytes(text);
  const LineStore& lines = d.lines;
  expectStretch(lines, lines.stretchFrom(0, lines.count()), {0, 4096, 2 * 4096}, "whole chunk");
  expectStretch(lines, lines.stretchFrom(10, 20), {10, 10, 20}, "bounded");
  expectStretch(lines, lines.stretchTo(4095, 0), {0, 4096, 2 * 4096}, "back over the chunk");
  expectStretch(lines, lines.stretchTo(4100, 0), {4096, 5, 10}, "back in the tail");
  expectStretch(lines, lines.stretchFrom(4095, lines.count()), {4095, 1, 2}, "last of a chunk");
}

}  // namespace
}  // namespace viewer

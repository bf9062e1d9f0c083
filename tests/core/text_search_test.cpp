// The search cut into pieces and scanned by stretches of lines, held against the plain search over
// documents read as files are: wrapped lines, tab lines (copies that lie elsewhere), NULs, matches
// at line starts and ends, across a wrap and across a line end, and pieces of a few lines.
#include "viewer/core/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/plain_search.h"

namespace viewer {
namespace {

// A document of lines drawn from alphabet, each kind of line the search treats apart among them.
std::string generatedText(unsigned seed, std::string_view alphabet, int lines) {
  std::mt19937 random(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::string text;
  for (int l = 0; l < lines; ++l) {
    std::string line;
    const std::size_t kind = pick(10);
    const std::size_t length = kind < 5 ? pick(20) : kind < 7 ? 75 + pick(30) : kind < 8 ? 160 + pick(90) : pick(40);
    while (line.size() < length) line += alphabet[pick(alphabet.size())];
    if (kind == 8) line.insert(pick(line.size() + 1), "\t");  // expanded: a copy of its own
    if (kind == 9 && !line.empty()) line[pick(line.size())] = '\0';
    text += line;
    text += pick(8) == 0 ? "\n" : pick(8) == 0 ? "\r" : "\r\n";
  }
  text += "ab AB ba";  // a last line with no line end
  return text;
}

struct Fixture {
  const char* name;
  std::string text;
  std::vector<std::string> patterns;
};

std::vector<Fixture> fixtures() {
  return {
      // Matches everywhere: lines start and end with them, wraps and line ends cut through them.
      {"dense", generatedText(1, "aAbB \x82", 300), {"a", "ab", "AbA", "ba ab", "b\r\na", "b\r", "a\xc2", std::string("a\0", 2)}},
      // Few matches: the searches walk far, over many pieces, before they find one.
      {"sparse", generatedText(2, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy ", 400), {"y", "xy", "yx", "xxxxy", "y\r\nx", "zz"}},
  };
}

// How the search may be cut: one worker and pieces of one line, up to several workers on pieces of
// a few lines, and the search's own choice.
const SearchCut cuts[] = {{1, 1}, {1, 3}, {3, 2}, {4, 5}, {0, 0}};

std::string describe(const LineSpan& m) {
  return std::to_string(m.line) + ":" + std::to_string(m.span.start) + "-" + std::to_string(m.span.end);
}

TEST(TextSearchPieces, AgreesWithThePlainSearchFromEveryStart) {
  for (const Fixture& fixture : fixtures()) {
    const Document d = documentFromBytes(fixture.text);
    ASSERT_GT(d.lines.count(), 300) << fixture.name;
    for (const std::string& pattern : fixture.patterns) {
      for (std::int32_t line = -1; line <= d.last() + 1; line += line < 3 || line > d.last() - 3 ? 1 : 13) {
        for (const int from : {-1, 0, 40, 81}) {
          const LineSpan forward = plainSearchForward(d, line, pattern, from);
          const LineSpan backward = plainSearchBackward(d, line, pattern, from);
          for (const SearchCut& cut : cuts) {
            const std::string where = std::string(fixture.name) + " \"" + pattern + "\" line " + std::to_string(line) +
                                      " from " + std::to_string(from) + " cut " + std::to_string(cut.workers) +
                                      "x" + std::to_string(cut.pieceLines);
            EXPECT_EQ(describe(findTextForward(d, line, pattern, from, {}, cut)), describe(forward)) << where;
            EXPECT_EQ(describe(findTextBackward(d, line, pattern, from, {}, cut)), describe(backward)) << where;
          }
        }
      }
    }
  }
}

// A stop asked for comes from the calling thread, once for each SearchPieceLines lines, however the
// search is cut; once it says stop, nothing is found.
TEST(TextSearchPieces, StopIsAskedByLinesSearchedAndEndsTheSearch) {
  std::string text;
  for (int l = 0; l < 2 * SearchPieceLines + 10; ++l) text += l % 3 == 0 ? "\tx\r\n" : "x\r\n";
  text += "needle\r\n";
  const Document d = documentFromBytes(text);
  const std::int32_t needle = d.last();
  for (const SearchCut& cut : {SearchCut{1, 1000}, SearchCut{4, 777}, SearchCut{8, 4096}, SearchCut{}}) {
    const std::thread::id caller = std::this_thread::get_id();
    int asked = 0;
    bool others = false;
    const SearchStop count = [&] { others = others || std::this_thread::get_id() != caller; return ++asked, false; };
    EXPECT_EQ(findTextForward(d, 0, "NEEDLE", 0, count, cut).line, needle);
    EXPECT_EQ(asked, 2);
    asked = 0;
    EXPECT_FALSE(findTextBackward(d, needle - 1, "needle", 0, count, cut).found());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(others);

    int untilStop = 0;
    const SearchStop second = [&untilStop] { return ++untilStop == 2; };
    EXPECT_FALSE(findTextForward(d, 0, "needle", 0, second, cut).found()) << "stopped before the needle";
    EXPECT_EQ(untilStop, 2);
  }
}

}  // namespace
}  // namespace viewer

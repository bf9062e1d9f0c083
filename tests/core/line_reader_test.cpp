#include "viewer/core/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/core/open_document.h"

namespace viewer {
namespace {

struct Line {
  std::string text;  // the stored bytes
  int length;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  std::string shown;
  for (char c : line.text) shown += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
  return out << "{\"" << shown << "\", " << line.length << "}";
}

// Feeds the bytes in pieces of chunk bytes, so that every boundary case of the buffer is met, and
// keeps the lines as a glossary entry keeps them.
std::vector<Line> readAll(const std::string& bytes, std::size_t chunk = 1 << 20, int width = WrapWidth) {
  std::size_t at = 0;
  LineReader reader(
      [&](std::span<char> buffer) {
        const std::size_t n = std::min({buffer.size(), chunk, bytes.size() - at});
        std::memcpy(buffer.data(), bytes.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      width);
  LineStore store;
  std::string_view line;
  while (reader.next(line)) store.append(line);
  std::vector<Line> lines;
  for (std::int32_t i = 0; i < store.count(); ++i) {
    lines.push_back({std::string(store.line(i).text), store.line(i).length});
  }
  return lines;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<Line> expected;
};

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// A 100-character line whose last space before column 80 is at column 69.
std::string spaceAt69() {
  std::string s = repeat('a', 69) + " " + repeat('b', 30);
  return s;
}

std::vector<Case> cases() {
  return {
      {"tab expands to the next stop", "AB\tC\r\n", {{"AB      C\r\n", 9}}},
      {"tab near the right edge fills only to it", repeat('x', 78) + "\tY\r\n",
       {{repeat('x', 78) + "  ", 80}, {"Y\r\n", 1}}},
      {"exactly 80 characters then CR LF is one line", repeat('z', 80) + "\r\n",
       {{repeat('z', 80) + "\r\n", 80}}},
      {"a long line breaks after its last space", spaceAt69() + "\r\n",
       {{repeat('a', 69) + " ", 70}, {repeat('b', 30) + "\r\n", 30}}},
      {"a long line without a space breaks at 80", repeat('q', 100) + "\r\n",
       {{repeat('q', 80), 80}, {repeat('q', 20) + "\r\n", 20}}},
      {"last line without a line end", "one\r\ntwo", {{"one\r\n", 3}, {"two", 3}}},
      {"lone CR and lone LF are kept", "a\rb\nc\r\n", {{"a\r", 1}, {"b\n", 1}, {"c\r\n", 1}}},
      {"an empty file has no lines", "", {}},
      {"Ctrl-Z first means no lines", "\x1A" "abc\r\n", {}},
      {"only CR LF is one empty line", "\r\n", {{"\r\n", 0}}},
      {"END and Ctrl-Z end the text", "x\r\nEND\x1A", {{"x\r\n", 1}, {"END", 3}}},
      {"bytes after a Ctrl-Z that follows a line end are never read", "a\r\n\x1Ajunk\r\n", {{"a\r\n", 1}}},
      {"control bytes are kept and count one column", std::string("\x01\x1B[31m\x00z\r\n", 10),
       {{std::string("\x01\x1B[31m\x00z\r\n", 10), 8}}},
      {"tab stops count from the carried word", repeat('a', 75) + " bcdefgh\tX\r\n",
       {{repeat('a', 75) + " ", 76}, {"bcdefgh X\r\n", 9}}},
  };
}

TEST(LineReader, MakesDisplayLinesAsTheConventionsSay) {
  for (const Case& c : cases()) {
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{1}, std::size_t{3}, std::size_t{81}}) {
      EXPECT_EQ(readAll(c.input, chunk), c.expected) << c.name << " (chunk " << chunk << ")";
    }
  }
}

TEST(LineReader, ExactlyFullLineAtEndOfFileStillWraps) {
  // With nothing after a full line, its last word moves on as at any other wrap.
  const auto lines = readAll(repeat('a', 69) + " " + repeat('b', 10));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (Line{repeat('a', 69) + " ", 70}));
  EXPECT_EQ(lines[1], (Line{repeat('b', 10), 10}));
}

TEST(LineReader, NarrowWidthWrapsAtThatWidth) {
  const auto lines = readAll("alpha beta gamma\r\n", 1 << 20, 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "alpha ");
  EXPECT_EQ(lines[1].text, "beta gamma\r\n");
}

// Control bytes other than the four that cut lines (tab, CR, LF, Ctrl-Z) take a column like any
// letter: a line of NULs, escapes and 01h cuts exactly where the same line of letters does, with a
// special byte at each place and the only space of the line at none or at the edges of the search.
TEST(LineReader, OtherControlBytesCutAsLetters) {
  constexpr std::size_t Size = 100;
  for (const char special : {'\t', '\r', '\n', '\x1A'}) {
    for (const int space : {-1, 0, 40, 78, 79}) {
      for (std::size_t at = 0; at < Size; ++at) {
        // The vector scans may read 15 bytes past the end, as blocks have room for.
        std::string letters(Size + BlockSlack, 'x');
        std::string controls(Size + BlockSlack, '\0');
        for (std::size_t i = 0; i < Size; ++i) controls[i] = "\0\x1B\x01"[i % 3];
        if (space >= 0) letters[static_cast<std::size_t>(space)] = controls[static_cast<std::size_t>(space)] = ' ';
        letters[at] = controls[at] = special;
        char forLetters[MaxStoredBytes];
        char forControls[MaxStoredBytes];
        const LineCut a = cutDisplayLine(letters.data(), letters.data() + Size, WrapWidth, forLetters);
        const LineCut b = cutDisplayLine(controls.data(), controls.data() + Size, WrapWidth, forControls);
        const std::string where = std::string("special ") + std::to_string(special) + " at " + std::to_string(at) +
                                  ", space at " + std::to_string(space);
        EXPECT_EQ(b.endOfText, a.endOfText) << where;
        EXPECT_EQ(b.consumed, a.consumed) << where;
        EXPECT_EQ(b.length, a.length) << where;
        EXPECT_EQ(b.stored, a.stored) << where;
        EXPECT_EQ(b.expanded, a.expanded) << where;
        if (at > static_cast<std::size_t>(WrapWidth)) {
          // A full line that no line end follows at once breaks after its last space, unless
          // that is its last column, or at 80.
          EXPECT_EQ(a.length, space >= 0 && space < WrapWidth - 1 ? space + 1 : WrapWidth) << where;
        }
      }
    }
  }
}

TEST(LineReader, ReportsASourceError) {
  int calls = 0;
  LineReader reader([&](std::span<char> buffer) -> std::ptrdiff_t {
    if (calls++ == 0) {
      std::memcpy(buffer.data(), "ok\r\n", 4);
      return 4;
    }
    return -1;
  });
  std::string_view line;
  EXPECT_TRUE(reader.next(line));
  EXPECT_EQ(line, "ok\r\n");
  EXPECT_FALSE(reader.next(line));
  EXPECT_TRUE(reader.failed());
}

// The whole-file reader, readSize bytes at most at a time.
std::vector<Line> readWhole(const std::string& bytes, std::size_t readSize) {
  std::size_t at = 0;
  LineStore store;
  readTextLines(
      [&](std::span<char> buffer) {
        const std::size_t n = std::min({buffer.size(), readSize, bytes.size() - at});
        std::memcpy(buffer.data(), bytes.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      store, bytes.size());
  std::vector<Line> lines;
  for (std::int32_t i = 0; i < store.count(); ++i) lines.push_back({std::string(store.line(i).text), store.line(i).length});
  return lines;
}

TEST(LineReader, TheWholeFileReaderCutsEveryLineAsTheOneLineReaderDoes) {
  // Lines of every length up to 200, starting at every place of the blocks the whole-file reader
  // looks at together, with their last space anywhere or nowhere, and ended by each kind of line
  // end, a tab or another control byte, or nothing at all.
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    const int length = (i * 37) % 201;
    std::string line;
    for (int c = 0; c < length; ++c) line += static_cast<char>('a' + (i + c) % 26);
    if (i % 4 != 0 && length > 0) line[static_cast<std::size_t>((i * 13) % length)] = ' ';
    if (i % 9 == 0 && length > 1) line[static_cast<std::size_t>(length - 1)] = ' ';
    const char* const ends[] = {"\r\n", "\n", "\r", "", "\tx\r\n", "\x1B\n", "\r\r\n"};
    text += line + ends[i % 7];
  }
  text += "last\x1A" "after the end\r\n";
  const std::vector<Line> expected = readAll(text);
  ASSERT_GT(expected.size(), 2000u);
  for (const std::size_t readSize : {std::size_t{1} << 20, std::size_t{97}, std::size_t{1}}) {
    EXPECT_TRUE(readWhole(text, readSize) == expected) << "reads of " << readSize;
  }
}

TEST(LineStore, KeepsLinesAcrossBlockBoundaries) {
  LineStore store;
  std::string expected;
  for (int i = 0; i < 40000; ++i) {
    const std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), '.') + "\r\n";
    store.append(line);
  }
  ASSERT_EQ(store.count(), 40000);
  for (int i : {0, 1, 4095, 20000, 39999}) {
    const TextLine line = store.line(i);
    EXPECT_EQ(line.index, i);
    EXPECT_EQ(std::string(line.text), std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), '.') + "\r\n");
    EXPECT_EQ(line.length, line.stored - 2);
  }
  EXPECT_EQ(store.line(40000).index, -1);
}

}  // namespace
}  // namespace viewer

#include "viewer/core/parallel_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "viewer/core/line_reader.h"

namespace viewer {
namespace {

struct Loaded {
  std::vector<std::string> lines;
  TextEncoding encoding = TextEncoding::Cp437;
  bool ok = false;
};

std::vector<std::string> linesOf(const LineStore& store) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < store.count(); ++i) lines.emplace_back(store.line(i).text);
  return lines;
}

// The text read from its start, as a file of unknown size is, readSize bytes at most at a time.
Loaded fromTheStart(const std::string& bytes, std::size_t readSize = std::string::npos) {
  std::size_t at = 0;
  LineStore store;
  Loaded loaded;
  loaded.ok = readTextLines(
      [&](std::span<char> buffer) {
        const std::size_t n = std::min({buffer.size(), bytes.size() - at, readSize});
        std::memcpy(buffer.data(), bytes.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      store, bytes.size(), &loaded.encoding);
  loaded.lines = linesOf(store);
  return loaded;
}

// The text read in pieces; a read at or past failAt fails.
Loaded inPieces(const std::string& bytes, std::size_t pieces, std::size_t failAt = std::string::npos) {
  const PositionedSource source{
      bytes.size(),
      [&](std::span<char> buffer, std::uint64_t offset) -> std::ptrdiff_t {
        if (offset >= failAt) return -1;
        const std::size_t n = std::min<std::size_t>(buffer.size(), bytes.size() - offset);
        std::memcpy(buffer.data(), bytes.data() + offset, n);
        return static_cast<std::ptrdiff_t>(n);
      },
      {},
      {}};
  LineStore store;
  Loaded loaded;
  loaded.ok = readTextLinesInPieces(source, pieces, store, &loaded.encoding);
  loaded.lines = linesOf(store);
  return loaded;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* name;
  std::string text;
  std::size_t lines;
  TextEncoding encoding;
};

// Each text is read in up to 24 pieces, whose cuts fall at most places of it (between CR and LF,
// inside a tab line and a wrapped line, just before and after a Ctrl-Z), and in pieces of one or
// two bytes, where every byte is cut from the next.
std::vector<std::size_t> pieceCounts(std::size_t size) {
  std::vector<std::size_t> counts;
  for (std::size_t n = 1; n <= 24; ++n) counts.push_back(n);
  for (const std::size_t n : {size / 2, size, size + 1}) counts.push_back(std::max<std::size_t>(n, 1));
  return counts;
}

std::vector<Case> cases() {
  const std::string wrapped = std::string(70, 'w') + " " + std::string(30, 'v') + " tail\r\n";
  return {
      {"CR LF, lone CR and lone LF", "one\r\ntwo\rthree\nfour\r\n\r\rfive", 7, TextEncoding::Cp437},
      {"tab lines", "\tA\tB\r\nxx\tyy\tzz\r\n" + std::string(78, 't') + "\tY\r\n", 4, TextEncoding::Cp437},
      {"wrapped lines", wrapped + wrapped + std::string(200, 'q') + "\n", 7, TextEncoding::Cp437},
      {"a Ctrl-Z on an empty line ends the text", "before\r\n\x1A" "after\r\nmore\r\n", 1,
       TextEncoding::Cp437},
      {"a Ctrl-Z inside a line only ends the line", "ab\x1A" "cd\r\nef\r\n\x1A" "gh\n", 3,
       TextEncoding::Cp437},
      {"a Ctrl-Z after a full line", std::string(80, 'z') + "\x1A" "never\r\n", 1, TextEncoding::Cp437},
      {"an ASCII text ended by a Ctrl-Z, UTF-8 after it", "a\r\x1A" "\x1A\r\xCC\x8D\n", 1, TextEncoding::Utf8},
      {"an ASCII text ended by a Ctrl-Z, CP437 after it", "a\r\n\x1A" "caf\xC3\xA9 \x82", 1, TextEncoding::Cp437},
      {"UTF-8 all through", "caf\xC3\xA9\r\n\xE2\x94\x80\xE2\x94\x80 box\r\n\t\xC3\xBC\xC3\xA4\r\nend\r\n", 4,
       TextEncoding::Utf8},
      {"a combining accent, shown as nothing, between CR and LF makes them one line end",
       "one\r\xCC\x8D\ntwo\r\xC3\xA9\r\n", 3, TextEncoding::Utf8},
      {"UTF-8 in one piece, a CP437 byte in another", "caf\xC3\xA9\r\nplain\r\nplain\r\n\x82t\xE9\r\n", 4,
       TextEncoding::Cp437},
      {"CP437 box drawing", "\xC9\xCD\xCD\xBB\r\n\xBA\t\xBA\r\n\xC8\xCD\xCD\xBC\r\n", 3, TextEncoding::Cp437},
      {"a character cut off at the end", "ok\r\nbad \xE2\x94", 2, TextEncoding::Cp437},
      {"no line end at all", std::string(170, 'n'), 3, TextEncoding::Cp437},
      // Line ends past sixteen-byte steps of other control bytes, a lone CR among them.
      {"line ends after runs of control bytes", std::string(37, '\0') + "\r\n" + std::string(50, '\x1B') + "\n" +
                                                     std::string(90, '\x01') + "\r" + std::string(20, '\0') +
                                                     "\t\x1A" "x\r\n",
       6, TextEncoding::Cp437},
  };
}

TEST(ParallelLoad, EveryCutGivesTheLinesOfTheTextReadFromItsStart) {
  for (const Case& c : cases()) {
    const Loaded expected = fromTheStart(c.text);
    ASSERT_EQ(expected.lines.size(), c.lines) << c.name;
    ASSERT_EQ(expected.encoding, c.encoding) << c.name;
    // However little is read at a time: the encoding never depends on how far the reader read ahead.
    for (const std::size_t readSize : {1, 2, 3}) {
      const Loaded small = fromTheStart(c.text, readSize);
      EXPECT_EQ(small.lines, expected.lines) << c.name << ", reads of " << readSize;
      EXPECT_EQ(small.encoding, expected.encoding) << c.name << ", reads of " << readSize;
    }
    for (const std::size_t pieces : pieceCounts(c.text.size())) {
      const Loaded loaded = inPieces(c.text, pieces);
      EXPECT_TRUE(loaded.ok) << c.name << ", " << pieces << " pieces";
      EXPECT_EQ(loaded.lines, expected.lines) << c.name << ", " << pieces << " pieces";
      EXPECT_EQ(loaded.encoding, expected.encoding) << c.name << ", " << pieces << " pieces";
    }
  }
}

// Pieces of megabytes: each piece's words are written into the joined table from their own
// thread, into a table large enough to be mapped apart, which small pieces never fill.
TEST(ParallelLoad, PiecesOfMegabytesJoinIntoTheSameLines) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{12} << 20); ++i) {
    text += std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    text += i % 7 == 0 ? "\tx\r\n" : i % 5 == 0 ? std::string(130, 'w') + "\n" : "\r\n";
    if (i % 1000 == 0) text += std::string(9000, '\n');
  }
  const Loaded expected = fromTheStart(text);
  for (const std::size_t pieces : {2, 3, 5}) {
    const Loaded loaded = inPieces(text, pieces);
    EXPECT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.lines.size(), expected.lines.size()) << pieces;
    EXPECT_TRUE(loaded.lines == expected.lines) << pieces << " pieces";
  }
}

TEST(ParallelLoad, ManyLinesJoinAcrossPiecesAndChunks) {
  // Runs of empty lines fill whole chunks of the store, tab lines are copies of a piece's own, and
  // the UTF-8 conversion moves the lines of every piece.
  const std::string texts[] = {
      repeat("\r\n", 20000) + repeat("line\r\n", 9000),
      repeat("a\tb\r\n", 3000) + repeat("x", 100000) + repeat("\n", 5000),
      repeat("caf\xC3\xA9 \xE2\x94\x80\r\n", 12000),
  };
  for (const std::string& text : texts) {
    const Loaded expected = fromTheStart(text);
    for (const std::size_t pieces : {2, 3, 7, 16, 61}) {
      const Loaded loaded = inPieces(text, pieces);
      EXPECT_TRUE(loaded.ok);
      EXPECT_EQ(loaded.encoding, expected.encoding) << pieces;
      ASSERT_EQ(loaded.lines.size(), expected.lines.size()) << pieces;
      EXPECT_TRUE(loaded.lines == expected.lines) << pieces << " pieces";
    }
  }
}

TEST(ParallelLoad, AReadErrorPartWayIsAFailureWithTheLinesBeforeItStanding) {
  const std::string text = repeat("a line of text\r\n", 64);
  const std::size_t failAt = text.size() / 2;  // the start of the second of two pieces
  const Loaded loaded = inPieces(text, 2, failAt);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.lines, fromTheStart(text.substr(0, failAt)).lines);

  // Past a Ctrl-Z that ended the text, a failing read is no failure of it.
  const std::string ended = "short\r\n\x1A" + std::string(100, '.');
  const Loaded early = inPieces(ended, 2, ended.size() / 2);
  EXPECT_TRUE(early.ok);
  EXPECT_EQ(early.lines, std::vector<std::string>{"short\r\n"});
}

TEST(ParallelLoad, AFileCutShortWhileReadEndsWhereItsBytesEnd) {
  const std::string text = repeat("0123456789\n", 50);
  const std::string left = text.substr(0, 123);  // the file as it is now, shorter than it was
  const PositionedSource source{
      text.size(),
      [&](std::span<char> buffer, std::uint64_t offset) -> std::ptrdiff_t {
        const std::size_t n = offset >= left.size() ? 0 : std::min<std::size_t>(buffer.size(), left.size() - offset);
        std::memcpy(buffer.data(), left.data() + offset, n);
        return static_cast<std::ptrdiff_t>(n);
      },
      {},
      {}};
  LineStore store;
  EXPECT_TRUE(readTextLinesInPieces(source, 4, store));
  EXPECT_EQ(linesOf(store), fromTheStart(left).lines);
}

TEST(ParallelLoad, TheUserIsAskedAboutEveryMegabyteReadEvenWhenTheCallersPieceEndsFirst) {
  // The first piece reads at once; the others slowly, and only once the calling thread has asked
  // about the megabytes of its own piece (four times for its three), so that they read most of
  // the text after it is done with its own however slow it is (a sanitizer's build). A bound of
  // a few seconds keeps a load that asked less often from waiting for ever.
  constexpr std::size_t Megabytes = 12;
  constexpr int Lines = Megabytes * 16384;
  const std::string text = repeat(std::string(63, 'x') + "\n", Lines);
  constexpr std::size_t Pieces = 4;
  std::atomic<int> callerAsked = 0;
  const auto readSlowlyAfterTheFirstPiece = [&](std::span<char> buffer, std::uint64_t offset) -> std::ptrdiff_t {
    if (offset >= text.size() / Pieces) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (callerAsked < 4 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    const std::size_t n = std::min<std::size_t>(buffer.size(), text.size() - offset);
    std::memcpy(buffer.data(), text.data() + offset, n);
    return static_cast<std::ptrdiff_t>(n);
  };
  std::atomic<int> asked = 0;
  const PositionedSource source{text.size(), readSlowlyAfterTheFirstPiece,
                                [&] {
                                  ++callerAsked;
                                  ++asked;
                                  return false;
                                },
                                {}};
  LineStore store;
  ASSERT_TRUE(readTextLinesInPieces(source, Pieces, store));
  EXPECT_EQ(store.count(), Lines);
  EXPECT_EQ(asked, static_cast<int>(Megabytes) + 1) << "once a megabyte, and once before the first";

  // Stopped part way, by an answer given while the other pieces read.
  int answers = 0;
  callerAsked = 0;
  const PositionedSource stopping{source.size, readSlowlyAfterTheFirstPiece, [&] {
                                    ++callerAsked;
                                    return ++answers == 6;
                                  },
                                  {}};
  LineStore stopped;
  readTextLinesInPieces(stopping, Pieces, stopped);
  EXPECT_EQ(answers, 6) << "not asked again once stopped";
  EXPECT_LT(stopped.count(), Lines);
}

TEST(ParallelLoad, TheTextsStartIsHandedOverOnceOnTheCallingThreadAsSoonAsItIsRead) {
  const std::string text = repeat("a line of the text\r\n", 300'000);  // 6 MB
  for (const PieceThreads threads : {PieceThreads::Own, PieceThreads::Caller}) {
    std::vector<std::string> starts;
    bool elsewhere = false;
    bool beforeTheRest = false;
    std::atomic<std::uint64_t> read = 0;
    const auto caller = std::this_thread::get_id();
    const PositionedSource source{
        text.size(),
        [&](std::span<char> buffer, std::uint64_t offset) -> std::ptrdiff_t {
          const std::size_t n = std::min<std::size_t>(buffer.size(), text.size() - offset);
          std::memcpy(buffer.data(), text.data() + offset, n);
          read += n;
          return static_cast<std::ptrdiff_t>(n);
        },
        {},
        [&](std::string_view start) {
          starts.emplace_back(start);
          elsewhere = elsewhere || std::this_thread::get_id() != caller;
          beforeTheRest = read < text.size();
        }};
    LineStore store;
    ASSERT_TRUE(readTextLinesInPieces(source, 4, store, nullptr, threads));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(beforeTheRest) << "the start comes before the whole text is read";
    EXPECT_EQ(starts[0], text.substr(0, std::size_t{1} << 20));
  }
}

}  // namespace
}  // namespace viewer

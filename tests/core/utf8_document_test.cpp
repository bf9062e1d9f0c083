// Which files are read as UTF-8, and what their lines hold: the CP437 bytes shown for their
// characters, which searching works on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/viewer_fixture.h"
#include "viewer/core/open_document.h"
#include "viewer/core/text_encoding.h"

namespace viewer {
namespace {

struct Detection {
  const char* name;
  std::string file;
  TextEncoding encoding;
  std::vector<std::string> lines;  // the stored bytes of each line
};
void PrintTo(const Detection& d, std::ostream* os) { *os << d.name; }

// The lines of bytes, fed in pieces of piece bytes so that a character may be cut between reads.
std::vector<std::string> linesOf(const std::string& bytes, std::size_t piece, TextEncoding& encoding) {
  std::size_t at = 0;
  const ByteSource source = [&](std::span<char> buffer) {
    const std::size_t n = std::min({buffer.size(), piece, bytes.size() - at});
    std::memcpy(buffer.data(), bytes.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  LineStore store;
  encoding = TextEncoding::Cp437;
  EXPECT_EQ(buildTextLines(source, store, 0, &encoding), bytes.empty() ? EmptyFile : Ok);
  std::vector<std::string> lines;
  for (std::int32_t l = 0; l < store.count(); ++l) lines.emplace_back(store.line(l).text);
  return lines;
}

class DetectionRule : public testing::TestWithParam<Detection> {};

TEST_P(DetectionRule, DecidesTheEncodingAndTheLines) {
  const Detection& d = GetParam();
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
    TextEncoding encoding;
    EXPECT_EQ(linesOf(d.file, piece, encoding), d.lines) << "pieces of " << piece;
    EXPECT_EQ(encoding, d.encoding) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DetectionRule,
    testing::Values(
        Detection{"AsciiOnly", "plain <A.TXT>\r\ntext\r\n", TextEncoding::Cp437, {"plain <A.TXT>\r\n", "text\r\n"}},
        Detection{"Cp437HighBytes", "caf\x82 \xC9\xCD\xBB\r\n", TextEncoding::Cp437, {"caf\x82 \xC9\xCD\xBB\r\n"}},
        // Bytes that read as UTF-8 for a while do not make a CP437 file UTF-8.
        Detection{"Cp437StartingLikeUtf8", "\xC3\xA9 then\r\n\x82\r\n", TextEncoding::Cp437, {"\xC3\xA9 then\r\n", "\x82\r\n"}},
        Detection{"CutOffAtTheEnd", "ab\xE2\x80", TextEncoding::Cp437, {"ab\xE2\x80"}},
        Detection{"Overlong", "\xC0\xAF\n", TextEncoding::Cp437, {"\xC0\xAF\n"}},
        Detection{"Surrogate", "\xED\xA0\x80\n", TextEncoding::Cp437, {"\xED\xA0\x80\n"}},
        Detection{"Utf8", "caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cok\xE2\x80\x9D\r\n\xD0\xB6\n", TextEncoding::Utf8,
                  {"caf\x82 - \"ok\"\r\n", "?\n"}},
        Detection{"ByteOrderMark", "\xEF\xBB\xBFhello\r\n", TextEncoding::Utf8, {"hello\r\n"}},
        // An arrow is the glyph of Ctrl-Z, and a circle that of a tab: neither may end or cut a line.
        Detection{"GlyphsOfLineBytes", "a\xE2\x86\x92" "b\xE2\x97\x8B" "c\n", TextEncoding::Utf8, {"a->bo\x63\n"}},
        // Wrapping counts the columns shown: 40 letters of two bytes each fit one line.
        Detection{"WrapsByColumnsShown", std::string(40 * 2, 'x').replace(0, 80, [] {
                    std::string s;
                    for (int i = 0; i < 40; ++i) s += "\xC3\xA9";
                    return s;
                  }()) + " next\n",
                  TextEncoding::Utf8, {std::string(40, '\x82') + " next\n"}}));

// A UTF-8 text of unknown size waits in the reader's blocks, growing them, until its last byte
// has shown that it is UTF-8 all through; it then gives the lines of its CP437 bytes.
TEST(Utf8Text, OfUnknownSizeGivesTheLinesOfItsBytesShown) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "Line \xE2\x80\x9C" + std::to_string(i) + "\xE2\x80\x9D caf\xC3\xA9\t\xE2\x80\xA6\r\n";
  std::string shown = text;
  shown.resize(convertUtf8ToCp437(shown.data(), shown.size()));
  TextEncoding ignored;
  TextEncoding encoding;
  const std::vector<std::string> expected = linesOf(shown, 1 << 20, ignored);
  ASSERT_EQ(expected.size(), 2000u);
  EXPECT_EQ(expected[7], "Line \"7\" caf\x82   ...\r\n");
  EXPECT_EQ(linesOf(text, 1000, encoding), expected);
  EXPECT_EQ(encoding, TextEncoding::Utf8);
}

// ASCII is skipped many bytes at a time: the first byte beyond it decides wherever it stands, at
// the start, in the middle or at the end of a stretch scanned together, or in the bytes after.
TEST(Utf8Text, AByteBeyondAsciiCountsWhereverItStands) {
  for (std::size_t at = 0; at + 2 <= 200; ++at) {
    std::string cp437(200, 'a');
    cp437[at] = '\x82';
    Utf8Detector notUtf8;
    notUtf8.feed(cp437.data(), cp437.size());
    notUtf8.finish();
    EXPECT_EQ(notUtf8.verdict(), Utf8Detector::Verdict::NotUtf8) << "at " << at;

    std::string utf8(200, 'a');
    utf8.replace(at, 2, "\xC3\xA9");
    Utf8Detector detector;
    detector.feed(utf8.data(), utf8.size());
    detector.finish();
    EXPECT_EQ(detector.verdict(), Utf8Detector::Verdict::Utf8SoFar) << "at " << at;
    std::string shown = utf8;
    shown.resize(convertUtf8ToCp437(shown.data(), shown.size()));
    EXPECT_EQ(shown, std::string(at, 'a') + "\x82" + std::string(198 - at, 'a')) << "at " << at;
  }
}

class Utf8DocumentTest : public testing_support::ViewerTest {};

TEST_F(Utf8DocumentTest, SearchFindsWhatIsShown) {
  writeDocument("START.TXT", "first line\n\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x94 a na\xC3\xAFve text\n");
  start();
  EXPECT_EQ(trimmedRow(1), "\"Caf\x82\" - a na\x8Bve text");
  terminal.pressKeys("F");
  terminal.typeText("\"CAF");
  press("Enter");
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_EQ(highlighted(1), "0-3");
  terminal.pressKeys("F");
  terminal.typeText("- a");
  press("Enter");
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_EQ(highlighted(1), "7-9");
}

}  // namespace
}  // namespace viewer

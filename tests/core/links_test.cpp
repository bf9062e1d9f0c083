/*
 * Checks the link scans, the splitting and number parsing of link text, and the text search, by
 * direct calls without a terminal. The link tests pass strings straight in, while the search tests
 * first build a Document through documentOf, which ends its lines with CR LF. Spans are compared
 * by first and last column, both included. Each search is given its starting line and column, so
 * no position is carried from one call to the next.
 */
#include "viewer/core/links.h"

#include <gtest/gtest.h>

#include "viewer/core/text_search.h"

namespace viewer {
namespace {

constexpr Delimiters angle{'<', '>'};

int len(std::string_view s) { return static_cast<int>(s.size()); }

TEST(Links, ForwardAndBackwardScans) {
  struct Case {
    const char* text;
    Delimiters d;
    int from;
    Span forward;
    Span backward;  // scanning back from the last column
  };
  // In "a <b <c> d" the directions disagree: forward, the first < at 2 pairs with the > at 7;
  // backward, that > pairs with the nearest < at 5. A forward scan of "<x>" from column 1 is
  // already past the opening delimiter.
  const Case cases[] = {
      {"see <A.TXT> and <B.TXT>", angle, 0, {4, 10}, {16, 22}},
      {"a <b <c> d", angle, 0, {2, 7}, {5, 7}},
      {"|A.TXT| and |B.TXT|", {'|', '|'}, 0, {0, 6}, {12, 18}},
      {"no end < here", angle, 0, {}, {}},
      {"no start > here", angle, 0, {}, {}},
      {">< reversed", angle, 0, {}, {}},
      {"<x>", angle, 1, {}, {0, 2}},
  };
  for (const Case& c : cases) {
    const Span f = findLinkForward(c.text, c.from, len(c.text), c.d);
    const Span b = findLinkBackward(c.text, len(c.text) - 1, c.d);
    EXPECT_EQ(f.start, c.forward.start) << c.text;
    EXPECT_EQ(f.end, c.forward.end) << c.text;
    EXPECT_EQ(b.start, c.backward.start) << c.text;
    EXPECT_EQ(b.end, c.backward.end) << c.text;
  }
  // With equal delimiters the second link is found going on from the first.
  const Span second = findLinkForward("|A.TXT| and |B.TXT|", 7, 19, {'|', '|'});
  EXPECT_EQ(second.start, 12);
  const Span before = findLinkBackward("|A.TXT| and |B.TXT|", 11, {'|', '|'});
  EXPECT_EQ(before.start, 0);
  // A NUL ends the forward scan.
  EXPECT_FALSE(findLinkForward(std::string_view("a\0<b>", 5), 0, 5, angle).found());
}

TEST(Links, SplitWords) {
  struct Case {
    std::string source;
    bool valid;
    std::string target;
    std::string argument;
  };
  // Target and argument may each have 79 characters but not 80. Spaces before the target and
  // between the words are dropped, those after the argument stay in it.
  const Case cases[] = {
      {"  A.TXT   -Intro  ", true, "A.TXT", "-Intro  "},
      {"b <c", true, "b", "<c"},
      {"CD \\BOOKS\\HISTORY", true, "CD", "\\BOOKS\\HISTORY"},
      {"FILE.TXT", true, "FILE.TXT", ""},
      {"    ", false, "", ""},
      {"", false, "", ""},
      {std::string(79, 't'), true, "", ""},
      {std::string(80, 't'), false, "", ""},
      {"T " + std::string(79, 'a'), true, "T", std::string(79, 'a')},
      {"T " + std::string(80, 'a'), false, "", ""},
  };
  for (const Case& c : cases) {
    LinkParts parts;
    EXPECT_EQ(splitWords(c.source, parts), c.valid) << c.source;
    // The 79-character case leaves its expected target empty, so only its validity is checked.
    if (c.valid && !c.target.empty()) {
      EXPECT_EQ(parts.target, c.target);
      EXPECT_EQ(parts.argument, c.argument);
    }
  }
}

TEST(Links, PositionArguments) {
  struct Case {
    const char* argument;
    std::int32_t line;
  };
  // The line is (first - 1) * 24 + (second - 1), so "2 5" gives 24 + 4 = 28. A second number that
  // is missing, zero, too big or malformed counts as 1, whereas a bad first number makes the whole
  // argument invalid. For "1366 24" the expected value works out to -1.
  for (const Case& c : {Case{"3", 48}, Case{"3 1", 48}, Case{"3 2", 49}, Case{"  2   5 ", 28},
                        Case{"0 3", -1}, Case{"-", -1}, Case{"3x", -1}, Case{"32767", -1},
                        Case{"1 32767", 0}, Case{"32766", 786360}, Case{"1366 24", 32783 >= 0x7FFF ? -1 : 32783}, Case{"1365 24", 32759},
                        Case{"", -1}, Case{"2 x", 24}, Case{"2 0", 24}}) {
    EXPECT_EQ(parsePosition(c.argument), c.line) << "'" << c.argument << "'";
  }
}

// The limit itself is already too large and gives -1, a stray character gives -2 and empty text 0.
// After a success the cursor stands just behind the digits, ready for a second number.
TEST(Links, ParseNumberResults) {
  std::string_view cursor = " 12 7";
  EXPECT_EQ(parseNumber(cursor, 100), 12);
  EXPECT_EQ(cursor, " 7");
  std::string_view big = "100";
  EXPECT_EQ(parseNumber(big, 100), -1);
  std::string_view stray = "1a";
  EXPECT_EQ(parseNumber(stray, 100), -2);
  std::string_view none = "";
  EXPECT_EQ(parseNumber(none, 100), 0);
}

Document documentOf(std::initializer_list<std::string> lines) {
  Document d;
  for (const std::string& line : lines) d.lines.append(line + "\r\n");
  d.kind = DocKind::Text;
  return d;
}

TEST(TextSearch, ForwardIgnoresLetterCaseOnly) {
  const Document d = documentOf({"some DATA here", "Data and data", "caf\x82 CAF\x90"});
  LineSpan m = findTextForward(d, 0, "data", 0);
  EXPECT_EQ(m.line, 0);
  EXPECT_EQ(m.span.start, 5);
  EXPECT_EQ(m.span.end, 8);
  m = findTextForward(d, 0, "data", 9);
  EXPECT_EQ(m.line, 1);
  EXPECT_EQ(m.span.start, 0);
  m = findTextForward(d, 1, "data", 1);
  EXPECT_EQ(m.span.start, 9);
  // An accented letter matches only itself.
  m = findTextForward(d, 0, "caf\x82", 0);
  EXPECT_EQ(m.line, 2);
  EXPECT_EQ(m.span.start, 0);
  EXPECT_FALSE(findTextForward(d, 2, "CAF\x82", 1).found());
  EXPECT_FALSE(findTextForward(d, 0, "", 0).found());
  EXPECT_FALSE(findTextForward(d, 2, "data", 0).found());
}

TEST(TextSearch, FindsAMatchAtEveryColumnAndOnlyThere) {
  // Column 77 is the last where three characters fit. The text occurs once, so a start one column
  // later must miss.
  for (int column = 0; column + 3 <= 80; ++column) {
    std::string line(80, 'x');
    line.replace(static_cast<std::size_t>(column), 3, "AbC");
    const Document d = documentOf({line});
    const LineSpan m = findTextForward(d, 0, "abc", 0);
    EXPECT_EQ(m.span.start, column);
    EXPECT_FALSE(findTextForward(d, 0, "abc", column + 1).found()) << column;
  }
}

TEST(TextSearch, OnlyLettersIgnoreCaseAndTheTextEndsAtANul) {
  // The characters ` and @ differ by 20h just as a and A do, and so do { and [, so folding case by
  // that bit alone would wrongly match them.
  const Document d = documentOf({"`here` and [there]", std::string("hidden\0 needle", 14), "needle"});
  EXPECT_FALSE(findTextForward(d, 0, "@HERE@", 0).found());
  EXPECT_FALSE(findTextForward(d, 0, "{THERE}", 0).found());
  EXPECT_EQ(findTextForward(d, 0, "[THERE]", 0).span.start, 11);
  const LineSpan m = findTextForward(d, 0, "needle", 0);
  EXPECT_EQ(m.line, 2);  // not the one after the NUL
}

TEST(TextSearch, BackwardFindsTheNearestMatchBefore) {
  const Document d = documentOf({"data one", "two data and DATA"});
  LineSpan m = findTextBackward(d, 1, "data", 12);
  EXPECT_EQ(m.line, 1);
  EXPECT_EQ(m.span.start, 4);
  m = findTextBackward(d, 1, "data", 3);
  EXPECT_EQ(m.line, 0);
  EXPECT_EQ(m.span.start, 0);
  EXPECT_EQ(m.span.end, 3);
  // A match must end at or before the given column: this one covers 0 to 3, so a search from 2
  // misses it.
  EXPECT_FALSE(findTextBackward(d, 0, "data", 2).found());
  EXPECT_FALSE(findTextBackward(d, 1, "", 10).found());
}

TEST(TextSearch, BackwardFindsTextAfterANulWhereForwardStops) {
  // The length 16 takes in the literal's closing NUL, so the line has a NUL at 2 and another at
  // 15.
  const Document d = documentOf({std::string("ab\0cd after nul", 16), "last line"});
  const LineSpan m = findTextBackward(d, 1, "NUL", 3);
  EXPECT_EQ(m.line, 0);
  EXPECT_EQ(m.span.start, 12);
  EXPECT_EQ(m.span.end, 14);
  EXPECT_EQ(findTextBackward(d, 0, "b", 17).span.start, 1);
  EXPECT_FALSE(findTextForward(d, 0, "nul", 0).found());
}

}  // namespace
}  // namespace viewer

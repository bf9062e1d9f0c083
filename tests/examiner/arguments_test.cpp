// Splitting the quiz's command line.
#include "examiner/arguments.h"

#include <gtest/gtest.h>

namespace {

using examiner::splitArguments;

struct SplitCase {
  const char* name;
  std::string tail;
  std::vector<std::string> expected;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }


class SplitArguments : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArguments, GivesTheseArgumentsAndEmptyOnes) {
  const examiner::Arguments arguments = splitArguments(GetParam().tail);
  const std::vector<std::string>& expected = GetParam().expected;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    EXPECT_EQ(arguments[i], i < expected.size() ? expected[i] : "") << "argument " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tails, SplitArguments,
    testing::Values(
        SplitCase{"SpaceAndComma", " quest.dat,qresult", {"quest.dat", "qresult"}},
        SplitCase{"TabsAndSemicolons", "\tone;\t;two ;;three", {"one", "two", "three"}},
        SplitCase{"DoubleQuotesKeepSpaces", "\"my quiz.dat\" out", {"my quiz.dat", "out"}},
        SplitCase{"ApostrophesKeepCommas", "'a,b;c' d", {"a,b;c", "d"}},
        SplitCase{"OtherQuoteInsideIsKept", "\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "a \"b c, d", {"a", "b c, d"}},
        SplitCase{"QuoteInsideAWordIsPartOfIt", "ab\"c d", {"ab\"c", "d"}},
        SplitCase{"EmptyQuotesGiveAnEmptyArgument", "\"\" x", {"", "x"}},
        SplitCase{"Nothing", "", {}},
        SplitCase{"OnlySeparators", " ,;\t ", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(SplitArgumentsLimits, KeepsTheFirstTwentyTokens) {
  std::string tail;
  for (int i = 1; i <= 25; ++i) tail += "a" + std::to_string(i) + " ";
  const examiner::Arguments arguments = splitArguments(tail);
  EXPECT_EQ(arguments[0], "a1");
  EXPECT_EQ(arguments[19], "a20");
}

TEST(SplitArgumentsLimits, CutsATokenToTheTextLength) {
  const examiner::Arguments arguments = splitArguments(std::string(300, 'q') + " r");
  EXPECT_EQ(arguments[0], std::string(127, 'q'));
  EXPECT_EQ(arguments[1], "r");
}

TEST(CommandTail, WordsThatTheShellKeptWholeStayWhole) {
  const std::vector<std::string> words = {"my quiz.dat", "say \"x y\"", "a,b", "plain"};
  const examiner::Arguments arguments = splitArguments(examiner::commandTail(words));
  EXPECT_EQ(arguments[0], "my quiz.dat");
  EXPECT_EQ(arguments[1], "say \"x y\"");
  // A comma separates, as on the command line of DOS.
  EXPECT_EQ(arguments[2], "a");
  EXPECT_EQ(arguments[3], "b");
  EXPECT_EQ(arguments[4], "plain");
}

}  // namespace

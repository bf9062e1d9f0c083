// Splitting the quiz's command line.
#include "examiner/arguments.h"

#include <gtest/gtest.h>

namespace {

using examiner::splitArguments;

// One row of the table: the raw command tail and the leading arguments it should give. The name
// also becomes part of the test's name, so it must be unique and made of letters and digits.
struct SplitCase {
  const char* name;
  std::string tail;
  std::vector<std::string> expected;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of dumping
// its fields.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }


class SplitArguments : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArguments, GivesTheseArgumentsAndEmptyOnes) {
  const examiner::Arguments arguments = splitArguments(GetParam().tail);
  const std::vector<std::string>& expected = GetParam().expected;
  // Walks the result's slots rather than the expected list, so every slot past the expected ones
  // must be empty. For the case Nothing, that means all of them.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    EXPECT_EQ(arguments[i], i < expected.size() ? expected[i] : "") << "argument " << i;
  }
}

// Runs of separators count as one: ";;" between two and three adds no argument, while an empty
// pair of quotes does. A quote opens a quoted argument just at the start of a token, so ab"c keeps
// its quote and still ends at the space.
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
  // Builds "a1 a2 ... a25 ", five tokens more than are kept; a20 lands in slot 19 and a21 to a25
  // are dropped.
  for (int i = 1; i <= 25; ++i) tail += "a" + std::to_string(i) + " ";
  const examiner::Arguments arguments = splitArguments(tail);
  EXPECT_EQ(arguments[0], "a1");
  EXPECT_EQ(arguments[19], "a20");
}

TEST(SplitArgumentsLimits, KeepsATokenOfAnyLengthWhole) {
  // The second token shows that the splitter resumes at the right place after the long one.
  const examiner::Arguments arguments = splitArguments(std::string(300, 'q') + " r");
  EXPECT_EQ(arguments[0], std::string(300, 'q'));
  EXPECT_EQ(arguments[1], "r");
}

// Like SplitCase, but the input is a list of words already separated by the caller.
struct WordsCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<std::string> expected;
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ArgumentsOfWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ArgumentsOfWords, GivesTheseArgumentsAndEmptyOnes) {
  const examiner::Arguments arguments = examiner::argumentsOfWords(GetParam().words);
  const std::vector<std::string>& expected = GetParam().expected;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    EXPECT_EQ(arguments[i], i < expected.size() ? expected[i] : "") << "argument " << i;
  }
}

// 310 characters in all: 5 + 200 + 1 + 100 + 4.
const std::string LongPath = "/tmp/" + std::string(200, 'd') + "/" + std::string(100, 'f') + ".dat";

// Gives w1 up to the count, so numberedWords(20) is exactly the first twenty of numberedWords(25).
std::vector<std::string> numberedWords(int count) {
  std::vector<std::string> words;
  for (int i = 1; i <= count; ++i) words.push_back("w" + std::to_string(i));
  return words;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ArgumentsOfWords,
    testing::Values(
        WordsCase{"CommaInsideAWordStays", {"quiz,v2.dat", "results.txt"}, {"quiz,v2.dat", "results.txt"}},
        WordsCase{"SemicolonsTabsAndQuotesStay",
                  {"a;b\tc", "\"q\" 'r", "it's"},
                  {"a;b\tc", "\"q\" 'r", "it's"}},
        WordsCase{"SpacesStay", {"my quiz.dat", " out "}, {"my quiz.dat", " out "}},
        WordsCase{"EmptyWordTakesItsPlace", {"", "res"}, {"", "res"}},
        WordsCase{"EmptyWordAtTheEnd", {"quest.dat", ""}, {"quest.dat", ""}},
        WordsCase{"LongPathIsWhole", {LongPath, LongPath + "x"}, {LongPath, LongPath + "x"}},
        WordsCase{"TwentyWordsAreKept", numberedWords(25), numberedWords(20)},
        WordsCase{"OneWordIsACommandTail", {"quest.dat,qresult"}, {"quest.dat", "qresult"}},
        WordsCase{"OneWordWithQuotes", {"\"my quiz.dat\";'out,1'"}, {"my quiz.dat", "out,1"}},
        WordsCase{"OneLongWordIsWhole", {LongPath}, {LongPath}},
        WordsCase{"OneEmptyWord", {""}, {}},
        WordsCase{"NoWords", {}, {}}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

}  // namespace

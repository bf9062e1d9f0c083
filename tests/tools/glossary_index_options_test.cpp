// The command line of glossary-index: options and files in any order, and the reason for a refusal.
#include "tools/glossary_index_options.h"

#include <gtest/gtest.h>

namespace {

using tools::parseGlossaryIndexOptions;

// A command line and the options it must give. Members a case leaves out expect the defaults, so a
// pageSize of 0 means that no size was given.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<std::string> files;
  int pageSize = 0;
  bool quiet = false;
  bool help = false;
  bool version = false;
};
// GoogleTest finds this by the argument's type and shows the case's name in place of its raw
// bytes.
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

class AcceptedIndexCommand : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedIndexCommand, GivesTheseOptions) {
  const AcceptedCase& c = GetParam();
  const tools::ParsedIndexOptions parsed = parseGlossaryIndexOptions(c.words);
  // This has to be an ASSERT, since the lines below dereference options.
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->files, c.files);
  EXPECT_EQ(parsed.options->pageSize, c.pageSize);
  EXPECT_EQ(parsed.options->quiet, c.quiet);
  EXPECT_EQ(parsed.options->showHelp, c.help);
  EXPECT_EQ(parsed.options->showVersion, c.version);
}

// When an option is repeated the last one wins, so PageSizeForms ends at 2520. "00064" is decimal
// 64, with no octal reading. Help ends the reading at once, which is why --bogus after it does no
// harm; three files before it are no error either, so their number cannot be judged as they are
// read.
INSTANTIATE_TEST_SUITE_P(
    Words, AcceptedIndexCommand,
    testing::Values(
        AcceptedCase{"Nothing", {}, {}},
        AcceptedCase{"TextAndIndex", {"g.txt", "g.idx"}, {"g.txt", "g.idx"}},
        AcceptedCase{"OptionsBetweenFiles", {"g.txt", "-q", "g.idx", "-p", "8"}, {"g.txt", "g.idx"}, 8, true},
        AcceptedCase{"PageSizeForms", {"-p7", "--page-size", "9", "--page-size=2520"}, {}, 2520},
        AcceptedCase{"LongQuiet", {"--quiet"}, {}, 0, true},
        AcceptedCase{"LeadingZeros", {"-p", "00064"}, {}, 64},
        AcceptedCase{"DoubleDashEndsTheOptions", {"--", "-q", "--help"}, {"-q", "--help"}},
        AcceptedCase{"LoneDashAndEmptyAreFiles", {"-", ""}, {"-", ""}},
        AcceptedCase{"HelpStopsReading", {"--help", "--bogus", "a", "b", "c"}, {}, 0, false, true},
        AcceptedCase{"HelpAfterFiles", {"a", "b", "c", "--help"}, {"a", "b", "c"}, 0, false, true},
        AcceptedCase{"Version", {"--version"}, {}, 0, false, false, true}));

struct RefusedCase {
  const char* name;
  std::vector<std::string> words;
  std::string error;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedIndexCommand : public testing::TestWithParam<RefusedCase> {};

// A refusal gives no options at all, not even those read before the error.
TEST_P(RefusedIndexCommand, IsRefusedWithThisReason) {
  const tools::ParsedIndexOptions parsed = parseGlossaryIndexOptions(GetParam().words);
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.error, GetParam().error);
}

// The message repeats the value in quotes after this, so that an empty one still shows as ''.
const std::string PageSizeRule = "the page size must be a number from 1 to 2520: ";

// Words are read from left to right and the first error ends the reading, so --bogus wins over a
// later --help. -p takes the next word whatever it looks like, hence '-q' as a bad number. A value
// may have five digits, so "000001" is refused though it equals 1. Files after "--" count with
// those before it.
INSTANTIATE_TEST_SUITE_P(
    Words, RefusedIndexCommand,
    testing::Values(
        RefusedCase{"UnknownLong", {"--bogus"}, "unknown option --bogus"},
        RefusedCase{"UnknownShort", {"a", "-x"}, "unknown option -x"},
        RefusedCase{"ValueGivenToAFlag", {"--quiet=yes"}, "unknown option --quiet=yes"},
        RefusedCase{"ErrorBeforeHelpWins", {"--bogus", "--help"}, "unknown option --bogus"},
        RefusedCase{"ShortWithoutValue", {"-p"}, "option -p needs a number"},
        RefusedCase{"LongWithoutValue", {"a", "--page-size"}, "option --page-size needs a number"},
        RefusedCase{"Zero", {"-p", "0"}, PageSizeRule + "'0'"},
        RefusedCase{"TooLarge", {"--page-size=2521"}, PageSizeRule + "'2521'"},
        RefusedCase{"TooManyDigits", {"-p000001"}, PageSizeRule + "'000001'"},
        RefusedCase{"NotANumber", {"-p", "-q"}, PageSizeRule + "'-q'"},
        RefusedCase{"Empty", {"--page-size="}, PageSizeRule + "''"},
        RefusedCase{"ThreeFiles", {"a", "b", "--", "c"}, "too many files: give TEXT and at most INDEX"}));

}  // namespace

// The reader's command line: which words are options, which one is the document, and what a wrong
// one is told.
#include "viewer/program_options.h"

#include <gtest/gtest.h>

namespace {

using platform::BlinkStyle;
using viewer::parseProgramOptions;

// The defaults are what an empty command line must give. Cases fill the fields by position, so
// each lists them only as far as the last one it changes, and a new field belongs at the end.
struct OptionCase {
  const char* name;
  std::vector<std::string> words;
  std::string document = "START.TXT";
  BlinkStyle blink = BlinkStyle::Program;
  bool monochrome = false;
  bool help = false;
  bool version = false;
};
// googletest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class AcceptedCommandLine : public testing::TestWithParam<OptionCase> {};

// Compares every field in each case, so an option that also disturbs another setting is caught.
TEST_P(AcceptedCommandLine, GivesTheseOptions) {
  const OptionCase& c = GetParam();
  const viewer::ParsedOptions parsed = parseProgramOptions(c.words);
  // Must stop the test here, because the lines below dereference the optional.
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->document, c.document);
  EXPECT_EQ(parsed.options->blink, c.blink);
  EXPECT_EQ(parsed.options->monochrome, c.monochrome);
  EXPECT_EQ(parsed.options->showHelp, c.help);
  EXPECT_EQ(parsed.options->showVersion, c.version);
}

// The first word that is no option becomes the document and ends the reading of options; a lone
// dash and an empty word count as such. After a double dash even "--help" is a document. When an
// option is repeated the later one wins: blink style terminal followed by none gives None. A style
// may follow an equals sign or stand as the next word.
INSTANTIATE_TEST_SUITE_P(
    Words, AcceptedCommandLine,
    testing::Values(
        OptionCase{"Nothing", {}},
        OptionCase{"OnlyADocument", {"CHAPTER2.TXT"}, "CHAPTER2.TXT"},
        OptionCase{"WordsAfterTheDocumentAreIgnored", {"A.TXT", "B.TXT", "--bogus"}, "A.TXT"},
        OptionCase{"OptionsAfterTheDocumentAreNotRead", {"A.TXT", "--help"}, "A.TXT"},
        OptionCase{"DoubleDashEndsTheOptions", {"--", "--help"}, "--help"},
        OptionCase{"DoubleDashAlone", {"--"}},
        OptionCase{"LoneDashIsADocument", {"-", "--help"}, "-"},
        OptionCase{"EmptyWordIsADocument", {"", "A.TXT"}, ""},
        OptionCase{"BlinkStyles", {"--blink=terminal", "--blink=none", "X"}, "X", BlinkStyle::None},
        OptionCase{"BlinkStyleAsTheNextWord", {"--blink", "none", "X"}, "X", BlinkStyle::None},
        OptionCase{"BrightBlink", {"--blink=bright"}, "START.TXT", BlinkStyle::BrightBackground},
        OptionCase{"Monochrome", {"--monochrome", "X"}, "X", BlinkStyle::Program, true},
        OptionCase{"LongHelp", {"--help"}, "START.TXT", BlinkStyle::Program, false, true},
        OptionCase{"ShortHelp", {"-h", "X"}, "X", BlinkStyle::Program, false, true},
        OptionCase{"Version", {"--version"}, "START.TXT", BlinkStyle::Program, false, false, true}));

// Holds the complete error text, since the test compares it for equality and not just for a part.
struct WrongCase {
  const char* name;
  std::vector<std::string> words;
  std::string error;
};
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class WrongCommandLine : public testing::TestWithParam<WrongCase> {};

// A refused command line carries no options at all, even when good words came before the wrong
// one.
TEST_P(WrongCommandLine, IsRefusedWithThisReason) {
  const viewer::ParsedOptions parsed = parseProgramOptions(GetParam().words);
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.error, GetParam().error);
}

// A long option is quoted as typed, including its value, but from the cluster "-hx" only the
// unknown letter is named. A flag given a value is reported as unknown. "--blink" with nothing
// after it lacks a style, while "--blink=" has an empty one, and the two get different messages.
// Control bytes appear unchanged in the error, so whoever prints it has to escape them.
INSTANTIATE_TEST_SUITE_P(
    Words, WrongCommandLine,
    testing::Values(
        WrongCase{"UnknownLong", {"--frobnicate", "A.TXT"}, "unknown option '--frobnicate'"},
        WrongCase{"UnknownLongWithValue", {"--colour=red"}, "unknown option '--colour=red'"},
        WrongCase{"UnknownShort", {"-x"}, "unknown option '-x'"},
        WrongCase{"ValueGivenToAFlag", {"--monochrome=yes"}, "unknown option '--monochrome=yes'"},
        WrongCase{"UnknownAfterAGoodOne", {"--help", "--bogus"}, "unknown option '--bogus'"},
        WrongCase{"UnknownBlinkStyle", {"--blink=fast"}, "unknown blink style 'fast'"},
        WrongCase{"BlinkWithoutStyle", {"--blink"}, "option '--blink' needs a style"},
        WrongCase{"UnknownPictureForm", {"--pictures=png"}, "unknown picture form 'png'"},
        WrongCase{"PicturesWithoutForm", {"--pictures"}, "option '--pictures' needs a form"},
        WrongCase{"UnknownLetterInACluster", {"-hx"}, "unknown option '-x'"},
        WrongCase{"EmptyBlinkStyle", {"--blink="}, "unknown blink style ''"},
        WrongCase{"ControlBytesStayForTheCallerToEscape", {"--\x1b]0;t\a"}, "unknown option '--\x1b]0;t\a'"}));

}  // namespace

TEST(PictureOption, ChoosesTheForm) {
  using platform::PictureForm;
  // In the third case "sixel" is taken as the form and not as the document. In the fourth the
  // later option replaces the earlier one, which brings back Auto.
  const std::pair<std::vector<std::string>, PictureForm> cases[] = {
      {{}, PictureForm::Auto},
      {{"--pictures=kitty"}, PictureForm::Kitty},
      {{"--pictures", "sixel", "A.TXT"}, PictureForm::Sixel},
      {{"--pictures=cells", "--pictures=auto"}, PictureForm::Auto},
      {{"--pictures=cells"}, PictureForm::Cells},
  };
  for (const auto& [words, form] : cases) {
    const viewer::ParsedOptions parsed = viewer::parseProgramOptions(words);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->pictures, form);
  }
}

TEST(MouseOption, TurnsTheMouseOff) {
  // The mouse is on unless the option stands before the document; in the last case it comes after
  // and is ignored.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, true},
      {{"--no-mouse"}, false},
      {{"--no-mouse", "A.TXT"}, false},
      {{"A.TXT", "--no-mouse"}, true},  // a word after the document is no option
  };
  for (const auto& [words, mouse] : cases) {
    const viewer::ParsedOptions parsed = viewer::parseProgramOptions(words);
    ASSERT_TRUE(parsed.options) << parsed.error;
    // Prints the words of the failing case, which have no name of their own here.
    EXPECT_EQ(parsed.options->mouse, mouse) << testing::PrintToString(words);
  }
  // The option is a plain flag, so giving it a value refuses the whole command line.
  EXPECT_FALSE(viewer::parseProgramOptions({"--no-mouse=yes"}).options);
  EXPECT_NE(viewer::usageText("viewer").find("--no-mouse"), std::string::npos);
}

TEST(Usage, FitsTheSmallestTerminal) {
  const std::string usage = viewer::usageText("viewer");
  int rows = 0;
  // Each pass measures one line up to its newline and continues behind it, so rows ends as the
  // number of lines.
  for (std::size_t from = 0; from < usage.size(); ++rows) {
    const std::size_t end = usage.find('\n', from);
    // 79 leaves the last column of an 80-column terminal free.
    EXPECT_LE(end - from, 79u) << usage.substr(from, end - from);
    from = end + 1;
  }
  // 23 rows of text plus the two kept free make 25.
  EXPECT_LE(rows, 23) << "a row is left for a line the shell writes after it, and one for its prompt";
}

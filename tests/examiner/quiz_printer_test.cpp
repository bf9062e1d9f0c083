// Quiz text with its escapes, on screen and in the results file.
#include "examiner/quiz_printer.h"

#include <gtest/gtest.h>

#include "tests/examiner/memory_teletype.h"

namespace {

using examiner::fileText;
using examiner::printText;
using examiner_test::MemoryTeletype;

// The line feed and carriage return put the cursor on row 2 first, so finding "after" on row 1
// shows that the clear also moved the cursor home.
TEST(QuizPrinterScreen, ClearingSequenceInBackslashFormClearsAndHomes) {
  MemoryTeletype screen;
  printText(screen, "before\n\r\\#[2Jafter");
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.text(1), "after");
  EXPECT_EQ(screen.text(2), "");
}

// Rows and columns count from 1 but the row's string from 0, so column 10 is index 9, and writing
// X leaves the cursor on column 11.
TEST(QuizPrinterScreen, EscapeSequenceMovesTheCursor) {
  MemoryTeletype screen;
  printText(screen, "\x1b[5;10HX");
  EXPECT_EQ(screen.row(5)[9], 'X');
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 11);
}

// In the second move the row is left out and becomes 1 while the 7 still counts as the column.
TEST(QuizPrinterScreen, MissingParametersAreOneAndExtraOnesIgnored) {
  MemoryTeletype screen;
  printText(screen, "\x1b[3;4;9;9H");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 4);
  printText(screen, "\x1b[;7H");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 7);
  printText(screen, "\x1b[H");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

// The row has too many digits for a 64-bit integer and must end as 25, not wrap round; column 0
// becomes 1.
TEST(QuizPrinterScreen, HugeParametersStayOnTheScreen) {
  MemoryTeletype screen;
  printText(screen, "\x1b[99999999999999999999;0H*");
  EXPECT_EQ(screen.row(25)[0], '*');
}

// The text is a std::string, not a C string, so that a case can hold a NUL byte.
struct ScreenCase {
  const char* name;
  std::string text;
  std::string shown;  // row 1
  int clears = 0;
};
// GoogleTest finds this by its name and the argument's type, and shows the case's name in messages
// instead of a dump of the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }


class QuizPrinterScreenCases : public testing::TestWithParam<ScreenCase> {};

TEST_P(QuizPrinterScreenCases, ShowsExactlyTheseCharacters) {
  MemoryTeletype screen;
  printText(screen, GetParam().text);
  EXPECT_EQ(screen.text(1), GetParam().shown);
  EXPECT_EQ(screen.clears(), GetParam().clears);
}

// In C++ source each backslash is doubled, so the first case holds two backslashes and 65. With
// three backslashes the first stands for itself and the other two start the code. A sequence that
// is cut off swallows what was read of it, while an unsupported one still shows its final letter.
// Literals such as "\x1b" "c" are split because the c would otherwise count as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Escapes, QuizPrinterScreenCases,
    testing::Values(
        ScreenCase{"CodeEscape", "\\\\65", "A"},
        ScreenCase{"CodeEscapeKeepsLowBits", "\\\\321x", "Ax"},  // 321 = 256 + 65
        ScreenCase{"CodeEscapeGlyph", "\\\\1", "\x01"},
        ScreenCase{"CodeEscapeOfEscIsAGlyphNotASequence", "\\\\27[2J", "\x1b[2J"},
        ScreenCase{"LoneBackslashIsItself", "a\\b\\", "a\\b\\"},
        ScreenCase{"TwoBackslashesWithoutDigit", "\\\\x", "\\\\x"},
        ScreenCase{"ThreeBackslashesThenCode", "\\\\\\65", "\\A"},
        ScreenCase{"BackslashHashWithoutBracket", "\\#x\\#", "\\#x\\#"},
        ScreenCase{"UnsupportedSequenceShowsFinalCharacter", "\x1b[1mbold", "mbold"},
        ScreenCase{"ClearWithOtherParameterShowsJ", "\x1b[1J", "J"},
        ScreenCase{"ClearWithoutParameterShowsJ", "\x1b[J", "J"},
        ScreenCase{"SequenceCutOffShowsNothing", "ab\x1b[12;3", "ab"},
        ScreenCase{"IntroducerAloneShowsNothing", "ab\\#[", "ab"},
        ScreenCase{"EscWithoutBracketIsAGlyph", "\x1b" "c", "\x1b" "c"},
        ScreenCase{"TabAndNulAreGlyphs", std::string("\t\0z", 3), std::string("\t\0z", 3)},
        ScreenCase{"ClearInsideText", "xx\x1b[2Jyy", "yy", 1}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The backspace steps back onto c and X overwrites it; on row 2 the lone carriage return lets N
// overwrite n.
TEST(QuizPrinterScreen, TeletypeControlsActAsTheBiosMakesThem) {
  MemoryTeletype screen;
  printText(screen, "abc\bX\a\n\rnext\rN");
  EXPECT_EQ(screen.text(1), "abX");
  EXPECT_EQ(screen.text(2), "Next");
  EXPECT_EQ(screen.bells(), 1);
}

TEST(QuizPrinterScreen, LongTextWrapsAtColumnEighty) {
  MemoryTeletype screen;
  printText(screen, std::string(80, 'a') + "b");
  EXPECT_EQ(screen.text(1), std::string(80, 'a'));
  EXPECT_EQ(screen.text(2), "b");
}

TEST(QuizPrinterScreen, MoveCursorAndClearScreenDoWhatTheirSequencesDo) {
  MemoryTeletype screen;
  examiner::moveCursor(screen, 13, 57);
  EXPECT_EQ(screen.cursorRow(), 13);
  EXPECT_EQ(screen.cursorColumn(), 57);
  examiner::clearScreen(screen);
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
}

// The same kinds of escape as above, but turned into bytes for a file, where a cursor sequence has
// no effect and is kept.
struct FileCase {
  const char* name;
  std::string text;
  std::string bytes;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }


class QuizPrinterFileCases : public testing::TestWithParam<FileCase> {};

TEST_P(QuizPrinterFileCases, WritesTheseBytes) { EXPECT_EQ(fileText(GetParam().text), GetParam().bytes); }

// The codes 65, 13 and 10 become A, CR and LF. In the case with two backslashes before a hash no
// digit follows, so the first backslash stays and the second joins the hash to make ESC.
INSTANTIATE_TEST_SUITE_P(
    Escapes, QuizPrinterFileCases,
    testing::Values(FileCase{"BackslashHashIsEsc", "a\\#b", "a\x1b" "b"},
                    FileCase{"BackslashHashBracketIsEscBracket", "\\#[2J", "\x1b[2J"},
                    FileCase{"CodeEscape", "\\\\65\\\\13\\\\10", "A\r\n"},
                    FileCase{"EscAndSequencesUnchanged", "\x1b[1m\x1b[2J", "\x1b[1m\x1b[2J"},
                    FileCase{"LoneBackslash", "C:\\QUIZ\\", "C:\\QUIZ\\"},
                    FileCase{"BackslashBeforeHashAfterBackslash", "\\\\#", "\\\x1b"},
                    FileCase{"EverythingElseAsItIs", std::string("\0\xff\r", 3),
                             std::string("\0\xff\r", 3)}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

}  // namespace

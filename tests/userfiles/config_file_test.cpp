/*
 * Checks the configuration file in both directions: bytes to lines, lines to settings and colours,
 * and those back to bytes. The tests build files with configFile, which takes the values in line
 * order, or configWith, which replaces values by line number, and pass them to applyConfig. A
 * value belongs to a setting by its line number and starts in column 41, so the line splitting and
 * tab tests guard what the later ones rely on.
 */
#include "viewer/userfiles/config_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/userfiles/user_files_fixture.h"

namespace viewer {
namespace {

using testing_support::configFile;
using testing_support::configWith;
using namespace std::string_literals;

// A negative result ends the loop; an empty line does not, so "\r\n\r\n" gives two empty strings.
std::vector<std::string> readAll(std::string_view bytes, int size = ConfigLineSize) {
  ConfigReader reader(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (reader.readConfigLine(line, size) >= 0) lines.push_back(line);
  return lines;
}

TEST(ConfigReader, SplitsLinesAsTextModeReadsThem) {
  const std::string label33(33, 'L');
  const std::string a256(256, 'a');
  // Tabs stop at every eighth column: after 33 characters a tab adds 7 spaces to reach 40. A
  // Ctrl-Z ends the file, while a NUL only drops the rest of its line; the s suffix keeps that NUL
  // in the test string.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"abc\r\ndef\nghi\rjkl", {"abc", "def", "ghi", "jkl"}},
      {"\r\n\r\n", {"", ""}},
      {"", {}},
      {"abc\x1a" "def\r\n", {"abc"}},
      // A tab after a 33-character label puts the value in column 41.
      {label33 + "\tX\r\n", {label33 + "       X"}},
      {"a\tb\t\tc", {"a       b               c"}},
      // Longer than 256 characters: the rest is the next line; exactly 256 is still one line.
      {std::string(300, 'a') + "\r\nz", {a256, std::string(44, 'a'), "z"}},
      {a256 + "\r\nz", {a256, "z"}},
      {"a\0b\r\nc"s, {"a", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines) << c.bytes;
}

TEST(ConfigReader, TabsNeverPassTheBuffer) {
  // The tab moves from 250 to the stop at 256 with six spaces, which fills the line exactly, so Y
  // starts the next one.
  EXPECT_EQ(readAll(std::string(250, 'x') + "\tY"),
            (std::vector<std::string>{std::string(250, 'x') + "      ", "Y"}));
}

TEST(ParseColour, AcceptsOnlyPlainNumbersUpTo15) {
  // Leading zeros are allowed, but a sign or a blank on either side is not. The eleven nines would
  // not fit an int and must still give -1.
  const std::pair<std::string_view, int> cases[] = {
      {"07", 7}, {"0", 0}, {"15", 15}, {"0015", 15}, {"16", -1}, {"-1", -1},
      {"7 ", -1}, {" 7", -1}, {"", -1}, {"150", -1}, {"x", -1}, {"99999999999", -1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseColour(text), expected) << text;
}

TEST(MakeAttr, FallsBackUnlessTwoDifferentColours) {
  // The background goes in the high four bits: 1 and 14 make 0x1E. The last two arguments are the
  // fallback pair, used when a colour is out of range or both are equal, so 15 on 15 gives 0x70.
  EXPECT_EQ(makeAttr(1, 14, 7, 0), 0x1E);
  EXPECT_EQ(makeAttr(15, 15, 7, 0), 0x70);
  EXPECT_EQ(makeAttr(-1, 3, 0, 7), 0x07);
  EXPECT_EQ(makeAttr(3, 16, 0, 7), 0x07);
  EXPECT_EQ(makeAttr(0, 0, 0, 7), 0x07);
}

struct Applied {
  Settings settings;
  DisplayAttributes attrs;
  bool throughLineNine = false;
};

// Starts from fresh defaults on each call; tests of what an earlier value does call applyConfig
// themselves.
Applied applyFile(std::string_view file, bool monochrome = false) {
  Applied a;
  a.throughLineNine = applyConfig(file, a.settings, a.attrs, monochrome);
  return a;
}

TEST(ApplyConfig, ReadsEveryValueOfACompleteFile) {
  // Several values are changed on the way in: port "2" is stored as 1, counting from zero, "p"
  // becomes 'P', and the overlay parameter loses its leading blanks and its capitals. The area
  // code stays text, so its zeros survive.
  const Applied a = applyFile(configFile(
      {"My own books", "nano -w", "A", "2", "p", "0049", "[", "]", "  MyOvl X", "1", "14", "4", "15",
       "2", "0"}));
  EXPECT_TRUE(a.throughLineNine);
  EXPECT_EQ(a.settings.header, "My own books");
  EXPECT_EQ(a.settings.exitPrompt, "Pagewalk - My own books - Exit (Y/N)");
  EXPECT_EQ(a.settings.editor, "nano -w");
  EXPECT_EQ(a.settings.trackMode, 'A');
  EXPECT_EQ(a.settings.comPort, 1);
  EXPECT_EQ(a.settings.dialMethod, 'P');
  EXPECT_EQ(a.settings.areaCode, "0049");
  EXPECT_EQ(a.settings.delimiters.leading, '[');
  EXPECT_EQ(a.settings.delimiters.trailing, ']');
  EXPECT_EQ(a.settings.overlayParameter, "myovl x");
  EXPECT_TRUE(a.settings.overlayOn);
  EXPECT_EQ(a.attrs.textAttr, 0x1E);
  EXPECT_EQ(a.attrs.highlightAttr, 0x4F);
  EXPECT_EQ(a.attrs.statusAttr, 0x20);
}

TEST(ApplyConfig, ALineOf40CharactersHasNoValueAndOneOf41Has) {
  const std::string forty(40, ' ');
  // Forty characters end just before the value column, so the first two lines carry none, and the
  // X in column 41 is the whole value of the third.
  Applied a = applyFile(forty + "\r\n" + forty + "\r\n" + forty + "X\r\n");
  EXPECT_EQ(a.settings.header, "Plain text, linked");
  EXPECT_EQ(a.settings.editor, "");
  EXPECT_EQ(a.settings.trackMode, 'X');

  a.settings.header = "changed";
  applyConfig(forty + "\r\n", a.settings, a.attrs, false);
  EXPECT_EQ(a.settings.header, "Plain text, linked") << "a header line without a value restores the built-in one";
}

TEST(ApplyConfig, CutsValuesToTheirLengths) {
  // Each value is longer than its limit: 40 for the header, 71 for the editor, 9 for the area code
  // and 79 for the overlay parameter.
  const Applied a = applyFile(configWith(
      {{1, std::string(45, 'h')}, {2, std::string(80, 'e')}, {6, "0123456789AB"}, {9, std::string(100, 'O')}}));
  EXPECT_EQ(a.settings.header, std::string(40, 'h'));
  EXPECT_EQ(a.settings.editor, std::string(71, 'e'));
  EXPECT_EQ(a.settings.areaCode, "012345678");
  EXPECT_EQ(a.settings.overlayParameter, std::string(79, 'o'));
}

TEST(ApplyConfig, IgnoresValuesThatFailTheirCheck) {
  Settings settings;
  // Values other than the defaults, so that keeping them differs from resetting them.
  settings.comPort = 1;
  settings.dialMethod = 'P';
  DisplayAttributes attrs;
  applyConfig(configWith({{4, "3"}, {5, "X"}, {9, "    "}}), settings, attrs, false);
  EXPECT_EQ(settings.comPort, 1);
  EXPECT_EQ(settings.dialMethod, 'P');
  EXPECT_EQ(settings.overlayParameter, "");
  EXPECT_FALSE(settings.overlayOn);
  // The same settings are used again, now with values that pass. A single blank is a valid
  // delimiter, whereas blanks alone leave the overlay parameter empty and off.
  applyConfig(configWith({{4, "1"}, {5, "t"}, {7, " "}}), settings, attrs, false);
  EXPECT_EQ(settings.comPort, 0);
  EXPECT_EQ(settings.dialMethod, 'T');
  EXPECT_EQ(settings.delimiters.leading, ' ');
}

TEST(ApplyConfig, ColoursFromTheirLines) {
  // Nine lines and no colours. applyConfig then uses the fallbacks, 0x70 for text and 0x07 for the
  // other two, not the defaults. The bare "01" and "14" added in one case change nothing, as they
  // do not reach column 41.
  const std::string nine = configFile({"h", "", "N", "1", "T", "", "<", ">", ""});
  struct Case {
    std::string file;
    bool monochrome;
    std::uint8_t text, highlight, status;
  } cases[] = {
      // Equal colours, and colour lines that are not there.
      {configWith({{10, "15"}, {11, "15"}}), false, 0x70, 0x70, 0x70},
      {nine, false, 0x70, 0x07, 0x07},
      {nine + "01\r\n" + "14\r\n", false, 0x70, 0x07, 0x07},
      {configWith({{10, "1"}, {11, "14"}, {12, "16"}, {14, "7 "}}), false, 0x1E, 0x07, 0x07},
      // Monochrome keeps only underline, normal and reverse.
      {configWith({{10, "1"}, {11, "14"}, {12, "0"}, {13, "1"}, {14, "1"}, {15, "2"}}), true,
       0x07, 0x01, 0x70},
      {configWith({{10, "7"}, {11, "0"}, {12, "0"}, {13, "15"}}), true, 0x70, 0x70, 0x70},
  };
  for (const Case& c : cases) {
    const Applied a = applyFile(c.file, c.monochrome);
    EXPECT_EQ(a.attrs.textAttr, c.text) << c.file;
    EXPECT_EQ(a.attrs.highlightAttr, c.highlight) << c.file;
    EXPECT_EQ(a.attrs.statusAttr, c.status) << c.file;
  }
}

TEST(ApplyConfig, AFiveLineFileSetsItsLinesAndNoColour) {
  const Applied a = applyFile(configFile({"Five", "ed", "A", "2", "P"}) + "");
  // The file ends before line nine, so the colours keep their defaults; a file that reaches line
  // nine without colour lines gets the fallbacks instead.
  EXPECT_FALSE(a.throughLineNine);
  EXPECT_EQ(a.settings.header, "Five");
  EXPECT_EQ(a.settings.editor, "ed");
  EXPECT_EQ(a.settings.trackMode, 'A');
  EXPECT_EQ(a.settings.comPort, 1);
  EXPECT_EQ(a.settings.dialMethod, 'P');
  const DisplayAttributes defaults;
  EXPECT_EQ(a.attrs.textAttr, defaults.textAttr);
  EXPECT_EQ(a.attrs.highlightAttr, defaults.highlightAttr);
  EXPECT_EQ(a.attrs.statusAttr, defaults.statusAttr);
}

TEST(FormatConfig, WritesFifteenPaddedLinesByteForByte) {
  // Labels are padded to 40 columns to put each value in column 41, and a line without a value
  // keeps its padding. The port, stored as 0, is written as 1.
  const std::string expected =
      "Header, 40 characters only              Plain text, linked\r\n"
      "Editor, 40 characters only              \r\n"
      "Keystroke to TRACK.TXT (N/O/A)          N\r\n"
      "COM port for TEL: (1/2)                 1\r\n"
      "Tone or Pulse dialing (T/P)             T\r\n"
      "Auto Delete area code                   \r\n"
      "Leading Delimiter                       <\r\n"
      "Trailing Delimiter                      >\r\n"
      "Overlay Parameter                       \r\n"
      "Text Background                         0\r\n"
      "Text Foreground                         7\r\n"
      "Highlight Background                    7\r\n"
      "Highlight Foreground                    0\r\n"
      "Status Background                       7\r\n"
      "Status Foreground                       0\r\n";
  EXPECT_EQ(formatConfig(Settings{}, DisplayAttributes{}), expected);
}

TEST(FormatConfig, WritesBackWhatItReadsUnchanged) {
  // The values are already in the form the writer uses, with a small-letter overlay parameter and
  // no leading zeros in the colours; otherwise the bytes would differ. Background 8 checks that
  // the top bit of the attribute survives.
  const std::string file = configFile(
      {"My own books", "nano -w", "A", "2", "P", "0049", " ", "]", "myovl x", "1", "14", "4", "15", "8", "0"});
  const Applied a = applyFile(file);
  EXPECT_EQ(formatConfig(a.settings, a.attrs), file);
}

TEST(FormatConfig, KeepsEveryValueOnItsLine) {
  Settings settings;
  // Values are found by line number, so a line break written as it stands would push every later
  // value one line down.
  settings.editor = "vi\r\nX";
  EXPECT_EQ(applyFile(formatConfig(settings, DisplayAttributes{})).settings.editor, "vi");
}

}  // namespace
}  // namespace viewer

// CONFIG.ND as the reader uses it: read before the first document, changed on the settings screen,
// written whole at exit, and never lost when the writing fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/startup.h"

namespace testing_support {
namespace {

// Ten times eight characters fill exactly the 80 columns of a row.
const std::string TextRow = [] {
  std::string row;
  for (int i = 0; i < 10; ++i) row += "Text    ";
  return row;
}();

// Builds the whole bottom row, padded with blanks to 80 columns, so that a comparison also catches
// leftovers to the right of the text.
std::string statusRow(std::string_view number, std::string_view label) {
  std::string row = "\x18/\x19:  " + std::string(number) + "  " + std::string(label) +
                    "     Color: \x1a/\x1b/Spacebar     Other: Enter/ESC";
  row.resize(80, ' ');
  return row;
}

class SettingsTest : public UserFilesTest {
 protected:
  SettingsTest() { writeDocument("START.TXT", "A page with a <LINK.TXT> on it\n"); }

  // What the display showed when the last key was read.
  const platform::ScreenImage& shownAtLastKey() const { return terminal.displaysAtKeys().back(); }
  // Needs at least one key to have been read: with no displays, size() - 1 would wrap round to a
  // huge index.
  std::string rowAtLastKey(int row) const {
    return terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, row);
  }
};

TEST_F(SettingsTest, StartUpReadsTheSettingsBeforeTheFirstDocument) {
  dir.write("CONFIG.ND", configWith({{7, "["}, {8, "]"}, {10, "1"}, {11, "14"}}));
  writeDocument("START.TXT", "see [CH1.TXT] and <NOT.TXT>\n");
  start();
  // [CH1.TXT] starts at column 4 and is 9 characters long, so it ends at 12. A reader still using
  // < and > would have highlighted the other word.
  EXPECT_EQ(highlighted(0), "4-12");
  // Background 1 times 16 plus foreground 14 gives 0x1E.
  EXPECT_EQ(attrOnDisplay(0, 0), 0x1E);
}

TEST_F(SettingsTest, NoFileKeepsTheDefaultsAndExitWritesThemWhole) {
  EXPECT_EQ(runToExit(""), 0);
  EXPECT_EQ(viewer.screen().attrs.textAttr, 0x07);
  EXPECT_EQ(viewer.screen().attrs.highlightAttr, 0x70);
  EXPECT_EQ(viewer.screen().attrs.statusAttr, 0x70);
  EXPECT_EQ(dir.read("CONFIG.ND"), configWith({}));
}

TEST_F(SettingsTest, ExitRewritesAShortOrDamagedFileComplete) {
  dir.write("CONFIG.ND", "Header, 40 characters only              Old\r\nEditor\r\n");
  EXPECT_EQ(runToExit(""), 0);
  // The value after column 40 of the first line survives. The second line ends before column 40
  // and so holds no value, and the lines that were absent come back with their defaults.
  EXPECT_EQ(dir.read("CONFIG.ND"), configWith({{1, "Old"}}));
}

TEST_F(SettingsTest, TheScreenShowsSampleTextLinkAndTheColourChosen) {
  start();
  // The display is kept as each key is read, so the one belonging to Esc still shows the settings
  // screen.
  press("c Esc");
  EXPECT_EQ(rowAtLastKey(0), TextRow);
  std::string sample = TextRow;
  // The sample link is 25 characters long and covers columns 29 to 53, which is why 53 is checked
  // for the highlight colour and 54 for the text colour.
  sample.replace(29, 25, "<FILENAME -Search_String>");
  EXPECT_EQ(rowAtLastKey(2), sample);
  EXPECT_EQ(rowAtLastKey(23), TextRow);
  EXPECT_EQ(rowAtLastKey(24), statusRow("0", "Text Background"));
  const platform::ScreenImage& shown = shownAtLastKey();
  EXPECT_EQ(shown.attribute(0, 0), 0x07);
  EXPECT_EQ(shown.attribute(2, 29), 0x70);
  EXPECT_EQ(shown.attribute(2, 53), 0x70);
  EXPECT_EQ(shown.attribute(2, 54), 0x07);
  EXPECT_EQ(shown.attribute(24, 79), 0x70);
}

// Each attribute is background times 16 plus foreground. Left from background 0 wraps to 15,
// giving 0xF7 with foreground 7. Space moves a colour by 8 and back: foreground 7 becomes 15, then
// 7 again. Up from the first of the six fields goes to the last, and six Downs return to the
// first.
TEST_F(SettingsTest, KeysChooseAndChangeTheColours) {
  struct Case {
    const char* keys;
    std::string status;
    int row, column;
    std::uint8_t attr;
  } cases[] = {
      {"c Up Esc", statusRow("0", "Status Foreground"), 0, 0, 0x07},
      {"c Down Down Down Down Down Down Esc", statusRow("0", "Text Background"), 0, 0, 0x07},
      {"c Left Esc", statusRow("15", "Text Background"), 23, 79, 0xF7},
      {"c Right Esc", statusRow("1", "Text Background"), 5, 10, 0x17},
      {"c Down Space Esc", statusRow("15", "Text Foreground"), 0, 0, 0x0F},
      {"c Down Space Space Esc", statusRow("7", "Text Foreground"), 0, 0, 0x07},
      {"c Down Down Right Esc", statusRow("8", "Highlight Background"), 2, 29, 0x80},
      {"c Down Down Down Left Esc", statusRow("15", "Highlight Foreground"), 2, 40, 0x7F},
      // A new text colour keeps the sample link in the highlight colours.
      {"c Right Esc", statusRow("1", "Text Background"), 2, 29, 0x70},
  };
  for (const Case& c : cases) {
    // All cases share one directory, and each run writes CONFIG.ND at exit. Because Esc drops the
    // changes, the next case starts from the default colours again.
    OtherReader other{dir.path()};
    other.terminal.pressKeys(c.keys);
    other.terminal.pressKeys("q y");
    ASSERT_EQ(viewer::runViewer(other.viewer, "START.TXT", dir.path()), 0);
    const auto& displays = other.terminal.displaysAtKeys();
    // The display when Esc was read: the key before the exit question.
    const std::size_t esc = displays.size() - 3;
    EXPECT_EQ(other.terminal.rowTextAtKey(esc, 24), c.status) << c.keys;
    EXPECT_EQ(displays[esc].attribute(c.row, c.column), c.attr) << c.keys;
    EXPECT_EQ(displays[esc].attribute(24, 0), 0x70) << c.keys;
  }
}

TEST_F(SettingsTest, EscBringsTheDocumentBackInItsOldColours) {
  start();
  const platform::ScreenImage before = terminal.display();
  press("c Right Right Down Left Esc");
  EXPECT_EQ(terminal.display(), before);
  EXPECT_EQ(viewer.screen().attrs.textAttr, 0x07);
}

TEST_F(SettingsTest, EnterTakesTheNewColoursAndExitWritesThem) {
  EXPECT_EQ(runToExit("c Right Down Down Down Down Right Enter"), 0);
  EXPECT_EQ(viewer.screen().attrs.textAttr, 0x17);
  EXPECT_EQ(viewer.screen().attrs.statusAttr, 0x80);
  EXPECT_EQ(dir.read("CONFIG.ND"), configWith({{10, "1"}, {14, "8"}}));
}

TEST_F(SettingsTest, EnterAcceptsAForegroundEqualToItsBackground) {
  start();
  // Seven steps take the background from 0 to 7, the same as the foreground. The characters are
  // still on the display, though they cannot be told from their background.
  press("c Right Right Right Right Right Right Right Enter");
  EXPECT_EQ(viewer.screen().attrs.textAttr, 0x77);
  EXPECT_EQ(attrOnDisplay(0, 0), 0x77);
  EXPECT_EQ(row(0).substr(0, 14), "A page with a ");
}

TEST_F(SettingsTest, OtherKeysBeep) {
  start();
  press("c x Enter");
  // One beep in all: x is refused without leaving the screen, and Enter is accepted silently.
  EXPECT_EQ(terminal.beeps(), 1);
}

// On a full disk, a crash or a kill during the rewrite, CONFIG.ND is the old file or the whole new
// one: never cut short, never empty.
TEST_F(SettingsTest, AFailedRewriteAtAnyStepLeavesTheOldFile) {
  const std::string old = configWith({{1, "Mine"}, {10, "1"}, {11, "14"}});
  // Open is not in this list because its failure leads to a rewrite in place, which the next test
  // covers.
  for (platform::FileStep step : {platform::FileStep::Write, platform::FileStep::Sync, platform::FileStep::Close,
                                  platform::FileStep::Rename}) {
    dir.write("CONFIG.ND", old);
    OtherReader reader{dir.path()};
    viewer::UserFileServices services;
    services.fileFault = [step](platform::FileStep s) { return s == step; };
    // Takes the place of the hooks that the OtherReader constructor installed without a fault.
    viewer::installUserFiles(reader.viewer.hooks, services);
    // A failed save does not change the exit status, so the file itself has to be checked.
    EXPECT_EQ(reader.runToExit("c Right Enter"), 0);
    EXPECT_EQ(dir.read("CONFIG.ND"), old) << static_cast<int>(step);
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"CONFIG.ND", "START.TXT"})) << static_cast<int>(step);
  }
  // The fixture's own reader has no failing steps. It reads background 1 from the old file and
  // saves 2, which shows that the failed runs left usable settings.
  EXPECT_EQ(runToExit("c Right Enter"), 0);
  EXPECT_EQ(dir.read("CONFIG.ND"), configWith({{1, "Mine"}, {10, "2"}, {11, "14"}}));
}

// A shared set whose directory is read-only but whose CONFIG.ND may be written: no file can be
// made beside it, so it is rewritten where it stands.
TEST_F(SettingsTest, WithoutAFileBesideItTheSettingsAreRewrittenInPlace) {
  dir.write("CONFIG.ND", configWith({{1, "Mine"}, {10, "1"}, {11, "14"}}));
  struct stat before {};
  ASSERT_EQ(::stat((dir.path() + "/CONFIG.ND").c_str(), &before), 0);
  failingSteps = {platform::FileStep::Open};
  EXPECT_EQ(runToExit("c Right Enter"), 0);
  EXPECT_EQ(dir.read("CONFIG.ND"), configWith({{1, "Mine"}, {10, "2"}, {11, "14"}}));
  struct stat after {};
  ASSERT_EQ(::stat((dir.path() + "/CONFIG.ND").c_str(), &after), 0);
  // An unchanged inode number shows that the file itself was rewritten; a rename would have put
  // another file under the name.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"CONFIG.ND", "START.TXT"}));
}

}  // namespace
}  // namespace testing_support

#include "viewer/console/line_input.h"

#include <gtest/gtest.h>

#include "platform/terminal/memory_terminal.h"

namespace viewer {
namespace {

class LineInputTest : public ::testing::Test {
 protected:
  platform::MemoryTerminal terminal;
  Console console{terminal};

  // Types the keys (names separated by spaces) then reads a line; returns the text.
  std::string edit(std::string_view preset, std::string_view keys, int* ended = nullptr) {
    terminal.pressKeys(keys);
    std::string text;
    const int key = readLine(console, preset, text, "Search:");
    if (ended) *ended = key;
    return text;
  }
};

TEST_F(LineInputTest, ShowsPromptAndPresetOnTheStatusRow) {
  terminal.pressKeys("Enter");
  std::string text;
  console.screen.putText("the status row", 24, 0, 0x70);
  const ScreenImage before = console.screen.image;
  readLine(console, "chapter", text, "Search:");
  const std::string shown = terminal.rowTextAtKey(0, 24);
  EXPECT_EQ(shown.substr(0, 16), "Search: chapter ");
  EXPECT_EQ(terminal.displaysAtKeys()[0].attribute(24, 79), 0x70);
  EXPECT_EQ(text, "chapter");
  EXPECT_EQ(console.screen.image, before);
}

TEST_F(LineInputTest, EditingKeys) {
  struct Case {
    const char* preset;
    const char* keys;
    const char* expected;
    int beeps;
  };
  const Case cases[] = {
      {"chapter", "x Enter", "x", 0},                      // the first key replaces the preset
      {"chapter", "Right x Enter", "cxhapter", 0},         // insert mode after any other key
      {"chapter", "Ins x y Enter", "xyapter", 0},          // Ins first: overwrite mode
      {"chapter", "End Backspace Backspace Enter", "chapt", 0},
      {"chapter", "Del Enter", "hapter", 0},
      {"chapter", "Backspace Left Home Enter", "chapter", 3},
      {"chapter", "End Right Del End Enter", "chapter", 3},
      {"", "a b c Home Ctrl+T Ctrl+Y Enter", "abc", 0},
      {"", "a \xE9 Tab Enter", "a", 2},                 // bytes above 126 and other controls
      {"alpha beta", "End Left Left Ctrl+Left X Enter", "alpha Xbeta", 0},
      {"alpha beta", "Right Right Ctrl+Right X Enter", "alpha Xbeta", 0},
  };
  for (const Case& c : cases) {
    const int beepsBefore = terminal.beeps();
    EXPECT_EQ(edit(c.preset, c.keys), c.expected) << c.preset << " / " << c.keys;
    EXPECT_EQ(terminal.beeps() - beepsBefore, c.beeps) << c.preset << " / " << c.keys;
  }
}

TEST_F(LineInputTest, CtrlLeftGoesToTheStartOfTheWordOrThePreviousOne) {
  // From the t of beta to its b, then to the a of alpha.
  EXPECT_EQ(edit("alpha beta", "End Left Ctrl+Left Y Enter"), "alpha Ybeta");
  EXPECT_EQ(edit("alpha beta", "End Left Ctrl+Left Ctrl+Left Y Enter"), "Yalpha beta");
}

TEST_F(LineInputTest, TextIsLimitedToTheRestOfTheRow) {
  std::string keys = "Right";
  for (int i = 0; i < 72; ++i) keys += " a";
  keys += " Enter";
  const std::string text = edit("", keys);
  EXPECT_EQ(text.size(), 71u);  // 79 - 8
  EXPECT_EQ(terminal.beeps(), 2);  // Right on an empty text, then the 72nd character
}

TEST_F(LineInputTest, LongPresetIsCutToWhatFits) {
  EXPECT_EQ(edit(std::string(100, 'p'), "Enter").size(), 71u);
}

TEST_F(LineInputTest, EscReturnsTheEditedText) {
  int ended = 0;
  EXPECT_EQ(edit("old", "n e w Esc", &ended), "new");
  EXPECT_EQ(ended, 27);
}

TEST_F(LineInputTest, AnEndRequestCountsAsEsc) {
  int ended = 0;
  edit("old", "", &ended);
  EXPECT_EQ(ended, 27);
}

}  // namespace
}  // namespace viewer

/*
 * Drives the message box, the status row texts and the one-key question through a MemoryTerminal.
 * A key is queued before a call that waits for one, because the call returns only after reading
 * it. The terminal keeps a copy of its display for each key read, so a box already gone when the
 * call returns can still be examined.
 */
#include "viewer/console/messages.h"

#include <gtest/gtest.h>

#include "platform/terminal/memory_terminal.h"

namespace viewer {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  platform::MemoryTerminal terminal;
  Console console{terminal};
  // A reference into console, so a mode or cursor shape set through it is what showMessage and
  // askKey work with.
  Screen& screen = console.screen;
};

TEST_F(MessagesTest, MessageTexts) {
  EXPECT_EQ(messageText(1), "file not found");
  EXPECT_EQ(messageText(7), "write error, disk full ?");
  EXPECT_EQ(messageText(25), "Can't open the file");
  EXPECT_EQ(messageText(0), "message 0: no such message number");
  EXPECT_EQ(messageText(26), "message 26: no such message number");
  EXPECT_EQ(messageText(-3), "message -3: no such message number");
}

TEST_F(MessagesTest, BoxShowsTheMessageAndPutsTheRowsBack) {
  // Each row gets its own letter, so a cell tells which row it belongs to: row 10 is all 'k', row
  // 12 all 'm'.
  for (int r = 0; r < 25; ++r) screen.putText(std::string(80, static_cast<char>('a' + r)), r, 0, 0x07);
  screen.refreshAll();
  const ScreenImage before = screen.image;
  terminal.pressKey('k');
  showMessage(console, "START.TXT", FileNotFound);

  EXPECT_EQ(terminal.beeps(), 1);
  ASSERT_EQ(terminal.displaysAtKeys().size(), 1u);
  const std::string text = "START.TXT: file not found -- HIT ANY KEY";
  ASSERT_EQ(text.size(), 40u);
  const std::string middle = terminal.rowTextAtKey(0, 12);
  EXPECT_EQ(middle.substr(22, 40), text);
  // Borders at 20 and 63 make the box 44 columns wide: 40 of text, plus a border and one more
  // column on each side. Without the casts 0xBA would be negative where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(middle[20]), 0xBA);
  EXPECT_EQ(static_cast<unsigned char>(middle[63]), 0xBA);
  EXPECT_EQ(middle[19], 'm');
  EXPECT_EQ(middle[64], 'm');
  EXPECT_EQ(static_cast<unsigned char>(terminal.rowTextAtKey(0, 11)[20]), 0xC9);
  EXPECT_EQ(terminal.displaysAtKeys()[0].attribute(12, 22), 0x70);
  EXPECT_EQ(terminal.rowTextAtKey(0, 10), std::string(80, 'k'));

  EXPECT_EQ(screen.image, before);
  EXPECT_EQ(terminal.display(), before);
}

TEST_F(MessagesTest, LongMessageKeepsItsEndInsideTheScreen) {
  terminal.pressKey('k');
  const std::string name(120, 'n');
  showMessage(console, name + "/CHAPTER.TXT", FileNotFound);
  const std::string middle = terminal.rowTextAtKey(0, 12);
  EXPECT_NE(middle.find("CHAPTER.TXT: file not found -- HIT ANY KEY"), std::string::npos);
  EXPECT_NE(middle.find("..."), std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(middle[79]) == 0xBA || static_cast<unsigned char>(middle[78]) == 0xBA, true);
}

TEST_F(MessagesTest, InGraphicsModeOnlyTheBeep) {
  screen.graphicsMode = true;
  showMessage(console, "x");
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_TRUE(terminal.displaysAtKeys().empty());
}

TEST_F(MessagesTest, StatusTextIsCentred) {
  // (80 - 11) / 2 and (80 - 12) / 2 both give 34, as the half column is dropped.
  EXPECT_EQ(drawStatusText(screen, "Please Wait"), 34);
  EXPECT_EQ(drawStatusText(screen, "Please Wait!"), 34);
  EXPECT_EQ(screen.image.attribute(24, 34), 0x70);
  EXPECT_EQ(screen.image.attribute(24, 0), 0x07);
  EXPECT_EQ(showStatusText(screen, ""), 40);
}

TEST_F(MessagesTest, PleaseWaitBlinksAndGoesAway) {
  screen.putText("status row", 24, 0, 0x70);
  const ScreenImage before = screen.image;
  {
    PleaseWait notice(screen);
    EXPECT_EQ(terminal.rowText(24).substr(34, 11), "Please Wait");
    EXPECT_EQ(terminal.display().attribute(24, 34), 0xF0);
  }
  EXPECT_EQ(screen.image, before);
  // The test never refreshed this row itself, so the text reaches the terminal only through the
  // end of the notice's scope.
  EXPECT_EQ(terminal.rowText(24).substr(0, 10), "status row");
}

TEST_F(MessagesTest, AskKeyAnswers) {
  struct Case {
    const char* keys;
    int expected;
  };
  // Enter and Ctrl+J both give the default; '5' comes back although the question names only Y and
  // N.
  for (const Case& c : {Case{"Enter", 'N'}, Case{"y", 'Y'}, Case{"Y", 'Y'}, Case{"Esc", 27},
                        Case{"Ctrl+J", 'N'}, Case{"5", '5'}}) {
    terminal.pressKeys(c.keys);
    EXPECT_EQ(askKey(console, "Exit (Y/N)", 'N'), c.expected) << c.keys;
  }
}

TEST_F(MessagesTest, AskKeyShowsTheDefaultAndRestoresTheCursor) {
  screen.setCursorShape(CursorShape::Hidden);
  terminal.pressKey('n');
  askKey(console, "Quit?", 'N');
  const std::string asked = terminal.rowTextAtKey(0, 24);
  // "Quit? N" is 7 characters, centred from column 36.
  EXPECT_EQ(asked.substr(36, 7), "Quit? N");
  EXPECT_EQ(terminal.cursorShape(), CursorShape::Hidden);
}

}  // namespace
}  // namespace viewer

// Commands run from the reader in a real terminal: the prompt left with Esc, an interactive shell,
// a command's output and the pause after it, and a command run from a picture's hot spot; each
// time the reader's screen comes back exactly as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/e2e/outside/reader_pane.h"
#include "tests/support/pcx_bytes.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::TmuxPane;
using namespace outside_e2e;

constexpr const char* FirstLine = "First <OTHER.TXT> and <SECOND.TXT> here";

class RunCommandE2E : public ::testing::Test {
 protected:
  e2e::ScratchDirectory dir;

  void SetUp() override { dir.write("START.TXT", dosText(std::string(FirstLine) + "\nline two\n")); }

  TmuxPane open() const {
    return TmuxPane({.command = {VIEWER_PROGRAM}, .directory = dir.path(), .environment = InterpreterEnvironment});
  }
  // The reader on its first page with the second link highlighted, so that a page drawn afresh
  // from the top would show otherwise.
  static PaneScreen onSecondLink(TmuxPane& pane) {
    EXPECT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
    EXPECT_TRUE(pressWhenWaiting(pane, {"Down"}));
    EXPECT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    const PaneScreen shown = pane.capture();
    EXPECT_NE(shown.at(0, 22).style, shown.at(0, 6).style) << "the second link is highlighted";
    return shown;
  }
};

TEST_F(RunCommandE2E, EscAtThePromptRunsNothingAndLeavesTheScreen) {
  TmuxPane pane = open();
  const PaneScreen before = onSecondLink(pane);
  const std::string cursorBefore = cursorOf(pane);
  ASSERT_TRUE(pressWhenWaiting(pane, {"d"}));
  ASSERT_TRUE(pane.waitForText("DOS Command:")) << pane.capture().dump();
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  pane.sendText("touch made");
  ASSERT_TRUE(pane.waitForText("touch made")) << pane.capture().dump();
  ASSERT_TRUE(pressWhenWaiting(pane, {"Escape"}));
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  EXPECT_EQ(differences(before, pane.capture()), "") << pane.capture().dump();
  EXPECT_EQ(cursorOf(pane), cursorBefore);
  EXPECT_FALSE(dir.exists("made"));
}

// A command of spaces only is empty too.
class EmptyCommandE2E : public RunCommandE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(EmptyCommandE2E, IsAnInteractiveShellLeftWithNoPause) {
  TmuxPane pane = open();
  const PaneScreen before = onSecondLink(pane);
  ASSERT_TRUE(runAtPrompt(pane, GetParam()));
  // The shell's prompt at the top-left of the normal screen, cleared of the page.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.row(0).starts_with("child$ "); }))
      << pane.capture().dump();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  EXPECT_FALSE(pane.capture().contains("F1=HELP"));
  pane.sendText("pwd");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) { return s.trimmedRow(1) == dir.path(); }))
      << "the shell starts in the reader's directory\n" << pane.capture().dump();
  pane.sendText("exit");
  pane.sendKeys({"Enter"});
  // No key is sent after exit: a pause would keep the page away.
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) { return differences(before, s).empty(); }))
      << pane.capture().dump();
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
}

INSTANTIATE_TEST_SUITE_P(NothingOrSpaces, EmptyCommandE2E, ::testing::Values("", "   "));

TEST_F(RunCommandE2E, ACommandsOutputThePauseAndThePageBackAsItWas) {
  // Text left on the normal screen before the reader starts, for the command to find cleared.
  TmuxPane pane({.command = {"sh", "-c", "echo earlier text; exec '" + std::string(VIEWER_PROGRAM) + "'"},
                 .directory = dir.path(),
                 .environment = InterpreterEnvironment});
  const PaneScreen before = onSecondLink(pane);
  const std::string cursorBefore = cursorOf(pane);
  ASSERT_TRUE(runAtPrompt(pane, "echo hello; pwd"));
  ASSERT_TRUE(pane.waitForText(PauseText)) << pane.capture().dump();
  const PaneScreen output = pane.capture();
  EXPECT_EQ(output.trimmedRow(0), "hello");
  EXPECT_EQ(output.trimmedRow(1), dir.path());
  EXPECT_EQ(output.row(2).substr(0, PauseText.size()), PauseText);
  EXPECT_FALSE(output.contains("earlier text") || output.contains("F1=HELP")) << "the screen is cleared";
  EXPECT_EQ(cursorOf(pane).substr(0, 5), "27,2,");
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  // The key that ends the pause is dropped: q here would ask whether to leave.
  ASSERT_TRUE(pressWhenWaiting(pane, {"q"}));
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  const PaneScreen back = pane.capture();
  EXPECT_EQ(differences(before, back), "") << back.dump();
  EXPECT_EQ(cursorOf(pane), cursorBefore);
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
}

TEST_F(RunCommandE2E, WhatTheShellWritesAfterTheReaderStartsBelowThePause) {
  TmuxPane pane({.command = {"sh", "-c", "'" + std::string(VIEWER_PROGRAM) + "'; echo after; sleep 60"},
                 .directory = dir.path(),
                 .environment = InterpreterEnvironment});
  ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
  ASSERT_TRUE(runAtPrompt(pane, "echo hello"));
  ASSERT_TRUE(answerPause(pane));
  ASSERT_TRUE(pressWhenWaiting(pane, {"q"}));
  ASSERT_TRUE(pressWhenWaiting(pane, {"y"}));
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.trimmedRow(2) == "after"; })) << pane.capture().dump();
  const PaneScreen left = pane.capture();
  EXPECT_EQ(left.trimmedRow(0), "hello");
  EXPECT_EQ(left.trimmedRow(1), std::string(PauseText).substr(0, PauseText.size() - 1));
}

TEST_F(RunCommandE2E, TheEditorIsOfferedOnTheDocumentsNameQuotedForTheShell) {
  dir.write("my notes.txt", dosText("Notes of $HOME\n"));
  TmuxPane pane({.command = {VIEWER_PROGRAM, "my notes.txt"},
                 .directory = dir.path(),
                 .environment = {"COMSPEC=/bin/sh", "SHELL=/bin/sh", "VISUAL", "EDITOR=cat"}});
  // The screen kept for the comparison is the whole page: the key reminder's last word is the last
  // thing drawn.
  ASSERT_TRUE(pane.waitForText("F1=HELP F6=MARK")) << pane.capture().dump();
  const PaneScreen before = pane.capture();
  ASSERT_TRUE(pressWhenWaiting(pane, {"e"}));
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.trimmedRow(24) == "Editor: cat 'my notes.txt'"; }))
      << pane.capture().dump();
  ASSERT_TRUE(pressWhenWaiting(pane, {"Enter"}));
  ASSERT_TRUE(pane.waitForText(PauseText)) << pane.capture().dump();
  EXPECT_EQ(pane.capture().trimmedRow(0), "Notes of $HOME") << "the editor was given the file";
  ASSERT_TRUE(answerPause(pane));
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) { return differences(before, s).empty(); }))
      << pane.capture().dump();
}

// 320 x 200 in 256 colours, every pixel index 1, made pure red by the palette.
std::string redPicture() {
  std::string bytes = pcx_testing::headerBytes(
      {.xmax = 319, .ymax = 199, .horizontalResolution = 320, .verticalResolution = 200, .bytesPerLine = 320});
  for (int line = 0; line < 200; ++line) bytes += std::string(320, '\x01');
  std::string palette(768, '\0');
  palette[3] = '\xFF';
  return bytes + '\x0C' + palette;
}

// The xterm palette's red, which chafa picks for pure red.
constexpr int Red = 196;

bool redAt(const PaneScreen& s, int row, int column) {
  const e2e::Style& style = s.at(row, column).style;
  return style.background == Red || (s.at(row, column).text != " " && style.foreground == Red);
}

TEST_F(RunCommandE2E, ACommandFromAHotSpotTakesThePictureOffAndPutsItBackBlinking) {
  dir.write("START.TXT", dosText("See <RED.PCX> here\n"));
  dir.write("RED.PCX", redPicture());
  dir.write("RED.PCM", "0 0 100 50 <DOS echo from the picture>\r\n");
  TmuxPane pane({.command = {VIEWER_PROGRAM, "--pictures=cells"}, .directory = dir.path(),
                 .environment = InterpreterEnvironment});
  ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
  ASSERT_TRUE(pressWhenWaiting(pane, {"Enter"}));
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return redAt(s, 20, 40); })) << pane.capture().dump();
  // On a picture the reader blinks and polls for keys, so the key goes as soon as it is seen.
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText(PauseText)) << pane.capture().dump();
  const PaneScreen output = pane.capture();
  EXPECT_EQ(output.trimmedRow(0), "from the picture");
  EXPECT_FALSE(redAt(output, 12, 40) || redAt(output, 20, 20)) << "the picture is off while the command runs";
  ASSERT_TRUE(answerPause(pane));

  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return redAt(s, 20, 40) && redAt(s, 12, 70); }))
      << pane.capture().dump();
  EXPECT_FALSE(pane.capture().contains(PauseText));
  // The hot spot in the top-left corner goes dark and red again; the rest stays red.
  const auto hotSpotDark = [](const PaneScreen& s) { return !redAt(s, 1, 10); };
  ASSERT_TRUE(pane.waitFor(hotSpotDark)) << pane.capture().dump();
  EXPECT_TRUE(redAt(pane.capture(), 20, 40));
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) { return !hotSpotDark(s); })) << pane.capture().dump();

  pane.sendKeys({"Escape"});
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.trimmedRow(0) == "See <RED.PCX> here"; }))
      << pane.capture().dump();
}

}  // namespace

// The settings screen, printing, clipping and the history picker in a real terminal, and the
// files they leave behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::ScratchDirectory;
using e2e::TmuxPane;

// The label is padded with spaces to 40 columns, so "Text Background" (15 characters) gets 25 of
// them before its value. The line end belongs to the match: a search for the value 1 can't be met
// by 10. A label longer than 40 characters would be cut.
std::string configLine(std::string label, std::string_view value) {
  label.resize(40, ' ');
  return label + std::string(value) + "\r\n";
}

class UserFilesE2E : public ::testing::Test {
 protected:
  ScratchDirectory dir;

  // The documents form a chain, START to CH1 to CH2, with at most one link each, so Enter on a
  // fresh page has just one link to follow.
  void SetUp() override {
    dir.write("START.TXT", dosText("Welcome <CH1.TXT>\nsecond line\nthird line\n"));
    dir.write("CH1.TXT", dosText("Chapter one <CH2.TXT>\n"));
    dir.write("CH2.TXT", dosText("Chapter two\n"));
  }

  // The reader runs in the scratch directory, which is where the tests then look for CONFIG.ND and
  // CLIP.TXT.
  e2e::PaneOptions reader(std::vector<std::string> environment = {}) const {
    e2e::PaneOptions options;
    options.command = {VIEWER_PROGRAM};
    options.directory = dir.path();
    options.environment = std::move(environment);
    return options;
  }
  static bool started(const TmuxPane& pane) { return pane.waitForText("F1=HELP"); }
  // A page drawn afresh is all there once its status row, drawn last, is.
  static bool pageShown(const TmuxPane& pane, std::string_view firstRow) {
    // Both conditions are put to the same screen, so an old status row can't be paired with a new
    // first row. Rows count from 0, which makes 24 the last of 25.
    return pane.waitFor([&](const PaneScreen& p) {
      return p.row(0).starts_with(firstRow) && p.row(24).find("F1=HELP") != std::string::npos;
    });
  }

  // Keys go to the reader only once it waits for them: keys that arrive while it is still busy
  // are dropped, as they should be.
  static void typeWhenWaiting(TmuxPane& pane, std::string_view text) {
    // A failed ASSERT leaves only this helper: the text is not sent, and the calling test runs on
    // to its own next check.
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendText(text);
  }
  static void pressWhenWaiting(TmuxPane& pane, const std::vector<std::string>& keys) {
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendKeys(keys);
  }

  // Call it with a page showing, as "q" has to raise the exit question. The status is tested
  // before it is read, since a wait that runs out gives none.
  static void quit(TmuxPane& pane) {
    typeWhenWaiting(pane, "q");
    ASSERT_TRUE(pane.waitForText("Exit (Y/N)"));
    typeWhenWaiting(pane, "y");
    const auto status = pane.waitForExit();
    ASSERT_TRUE(status) << pane.capture().dump();
    EXPECT_EQ(status->code, 0);
  }
};

TEST_F(UserFilesE2E, TheSettingsScreenChangesTheColoursAndExitKeepsThem) {
  TmuxPane pane(reader());
  ASSERT_TRUE(started(pane)) << pane.capture().dump();
  typeWhenWaiting(pane, "c");
  // The screen is drawn afresh from the top; the end of its key row comes last.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) {
    return p.contains("<FILENAME -Search_String>") && p.trimmedRow(24).ends_with("Other: Enter/ESC");
  })) << pane.capture().dump();
  PaneScreen s = pane.capture();
  // Two colour samples side by side, each "Text" padded to 8 columns, make up the 16 characters.
  EXPECT_EQ(s.row(0).substr(0, 16), "Text    Text    ");
  EXPECT_EQ(s.trimmedRow(24), "↑/↓:  0  Text Background     Color: →/←/Spacebar     Other: Enter/ESC");
  pressWhenWaiting(pane, {"Right"});
  // The new value has to be on screen before Enter leaves the settings, which shows that Right
  // alone moved it from 0 to 1.
  ASSERT_TRUE(pane.waitForText("↑/↓:  1  Text Background"));
  pressWhenWaiting(pane, {"Enter"});
  ASSERT_TRUE(pageShown(pane, "Welcome")) << pane.capture().dump();
  // Text background 1 is PC blue, terminal colour 4.
  EXPECT_EQ(pane.capture().at(1, 3).style.background, 4);
  quit(pane);
  // Read only after the reader has ended, because the test is about what the exit leaves in the
  // file.
  const std::string config = dir.read("CONFIG.ND");
  EXPECT_NE(config.find(configLine("Text Background", "1")), std::string::npos) << config;
  // This colour was never touched, so finding it shows that unchanged settings are written too.
  EXPECT_NE(config.find(configLine("Text Foreground", "7")), std::string::npos) << config;
}

TEST_F(UserFilesE2E, PrintingPipesTheDocumentToTheCommandNamed) {
  const std::string printer = dir.write("printer.sh", "#!/bin/sh\ncat > \"$1\"\n");
  ::chmod(printer.c_str(), 0755);
  // The value is a command line, not just a program name: the script gets the output path as its
  // first argument and the document on its input.
  TmuxPane pane(reader({"VIEWER_PRINTER=" + printer + " " + dir.file("printed")}));
  ASSERT_TRUE(started(pane)) << pane.capture().dump();
  typeWhenWaiting(pane, "p");
  // The form feed is the last byte printed. Waiting for it, and not just for the file to exist,
  // keeps the comparison from seeing half of the output.
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return dir.read("printed").ends_with("\f"); }));
  EXPECT_EQ(dir.read("printed"), "START.TXT\r\n\r\n" + dosText("Welcome <CH1.TXT>\nsecond line\nthird line\n") + "\f");
  // The status row named the document before "Please Wait" took it as well: it is back once the
  // reader waits for a key again.
  ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
  EXPECT_TRUE(pane.waitFor([](const PaneScreen& p) { return p.row(24).find("START.TXT") != std::string::npos; }));
  quit(pane);
}

TEST_F(UserFilesE2E, APrinterThatCannotStartIsReported) {
  TmuxPane pane(reader({"VIEWER_PRINTER=no-such-printer-program"}));
  ASSERT_TRUE(started(pane)) << pane.capture().dump();
  typeWhenWaiting(pane, "p");
  EXPECT_TRUE(pane.waitForText("no-such-printer-program: can't start the print command -- HIT ANY KEY"))
      << pane.capture().dump();
  typeWhenWaiting(pane, "x");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) { return !p.contains("HIT ANY KEY"); }));
  quit(pane);
}

TEST_F(UserFilesE2E, MarkingShowsTheBlockAndAppendsItToTheClipFile) {
  TmuxPane pane(reader());
  ASSERT_TRUE(started(pane)) << pane.capture().dump();
  pressWhenWaiting(pane, {"F5"});
  ASSERT_TRUE(pane.waitForText("Append: A;  Overwrite: O;  Esc, Home, End, ↑, ↓, PgUp, PgDn;"))
      << pane.capture().dump();
  pressWhenWaiting(pane, {"Down"});
  // Column 40 lies beyond the text of all three lines, so the background there comes from the
  // marked row and not from a link or a word.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) { return p.at(1, 40).style.background == 7; }));
  EXPECT_EQ(pane.capture().at(0, 40).style.background, 7);
  // One Down from the top row marks rows 0 and 1 only, and the third line stays out of the block.
  EXPECT_NE(pane.capture().at(2, 40).style.background, 7);
  typeWhenWaiting(pane, "a");
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !dir.read("CLIP.TXT").empty(); }));
  // There was no clip file before, so appending creates it. The block follows a blank line and a
  // header with the document's full path.
  EXPECT_EQ(dir.read("CLIP.TXT"), "\r\n==== <" + dir.path() + "/START.TXT>\r\n" + dosText("Welcome <CH1.TXT>\nsecond line\n"));
  ASSERT_TRUE(pane.waitForText("F1=HELP"));
  quit(pane);
}

TEST_F(UserFilesE2E, TheHistoryPickerJumpsBack) {
  TmuxPane pane(reader());
  ASSERT_TRUE(started(pane)) << pane.capture().dump();
  pressWhenWaiting(pane, {"Enter"});
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) { return p.row(0).starts_with("Chapter one"); }));
  pressWhenWaiting(pane, {"Enter"});
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) { return p.row(0).starts_with("Chapter two"); }));
  typeWhenWaiting(pane, "v");
  ASSERT_TRUE(pane.waitForText("Arrows select file -- Enter/ESC displays file")) << pane.capture().dump();
  PaneScreen s = pane.capture();
  // Each link followed indents its entry by three more columns: 0, 3, 6. The highlight checks
  // below use these columns, as in at(2, 3) for CH1.TXT.
  EXPECT_EQ(s.trimmedRow(1), "<START.TXT>");
  EXPECT_EQ(s.trimmedRow(2), "   <CH1.TXT>");
  EXPECT_EQ(s.trimmedRow(3), "      <CH2.TXT>");
  // The picker opens on the document being read, here the deepest entry.
  EXPECT_EQ(s.at(3, 6).style.background, 7);
  // Each key waits for the one before: the picker, like every prompt, drops keys typed ahead.
  pressWhenWaiting(pane, {"Up"});
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) { return p.at(2, 3).style.background == 7; }));
  pressWhenWaiting(pane, {"Up"});
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& p) { return p.at(1, 0).style.background == 7; }));
  // A single Enter goes back two documents at once, from CH2.TXT to START.TXT.
  pressWhenWaiting(pane, {"Enter"});
  ASSERT_TRUE(pageShown(pane, "Welcome")) << pane.capture().dump();
  // "Welcome " takes columns 0 to 7, so column 8 is the opening bracket of the CH1.TXT link.
  EXPECT_EQ(pane.capture().at(0, 8).style.background, 7) << "the link that was followed is current again";
  quit(pane);
}

}  // namespace

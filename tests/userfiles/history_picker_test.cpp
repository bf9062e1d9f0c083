// The history picker (V): the staircase of names, its 22-row window, and jumps back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/startup.h"

namespace testing_support {
namespace {

// 45 characters, so centring on 80 columns starts it in column (80 - 45) / 2 = 17.
const std::string PickerStatus = "Arrows select file -- Enter/ESC displays file";

std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

class PickerTest : public UserFilesTest {
 protected:
  // START.TXT links to D01.TXT, which links to D02.TXT, ... up to D<count>.TXT.
  void writeChain(int count, const std::string& stem = "D", const std::string& tail = "") {
    // Writes count + 1 documents, START.TXT being number 0. Each but the last holds a single link,
    // so one Enter per document walks the chain, and follow(count) ends on the last with count
    // entries on the history.
    for (int n = 0; n <= count; ++n) {
      const std::string name = n == 0 ? "START.TXT" : stem + twoDigits(n) + tail + ".TXT";
      const std::string next = stem + twoDigits(n + 1) + tail + ".TXT";
      writeDocument(name, n < count ? "to <" + next + ">\n" : "the end\n");
    }
  }
  void follow(int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += "Enter ";
    press(keys);
  }
  // The terminal keeps the display as it stood at each key read. The last key closes the picker,
  // so its snapshot still shows the list, while terminal.display() shows what came after. At least
  // one key must have been read, or the subtraction wraps around.
  std::size_t lastKey() const { return terminal.displaysAtKeys().size() - 1; }
  std::string rowAtLastKey(int r) const { return terminal.rowTextAtKey(lastKey(), r); }
  // The columns of row r shown in highlightAttr when the last key was read, as "first-last".
  std::string highlightAtLastKey(int r) const {
    const platform::ScreenImage& shown = terminal.displaysAtKeys().back();
    int first = -1, last = -1;
    // Only the outer columns are kept, so a gap inside the highlight would not show. A row without
    // any gives "".
    for (int c = 0; c < 80; ++c) {
      if (shown.attribute(r, c) == 0x70) {
        if (first < 0) first = c;
        last = c;
      }
    }
    return first < 0 ? "" : std::to_string(first) + "-" + std::to_string(last);
  }
  // k counts rows from 1 and each row is indented three columns more than the one above: row 1 by
  // 0, row 22 by 63. The resize pads to the full 80 columns but would also cut a longer entry, so
  // callers pass the name already shortened.
  static std::string entryRow(int k, const std::string& name) {
    std::string text(static_cast<std::size_t>(3 * k - 3), ' ');
    text += "<" + name + ">";
    text.resize(80, ' ');
    return text;
  }
};

TEST_F(PickerTest, WithNoHistoryTheListIsTheCurrentDocumentAlone) {
  writeDocument("START.TXT", "A start <CH1.TXT>\n");
  start();
  const platform::ScreenImage before = terminal.display();
  press("V Up Down Left Right x Enter");
  // With one entry no arrow can move the selection, and x means nothing here: four arrows and the
  // x make five beeps. Enter then chooses the document already shown.
  EXPECT_EQ(terminal.beeps(), 5);
  EXPECT_EQ(rowAtLastKey(0), std::string(80, ' '));
  EXPECT_EQ(rowAtLastKey(1), entryRow(1, "START.TXT"));
  EXPECT_EQ(highlightAtLastKey(1), "0-10");
  EXPECT_EQ(rowAtLastKey(2), std::string(80, ' '));
  EXPECT_EQ(rowAtLastKey(24).find(PickerStatus), (80 - PickerStatus.size()) / 2);
  EXPECT_EQ(terminal.display(), before);
  EXPECT_TRUE(viewer.history.empty());
}

TEST_F(PickerTest, TheNamesRunDownTheScreenAsAStaircase) {
  writeChain(2);
  start();
  follow(2);
  press("v Up Esc");
  EXPECT_EQ(rowAtLastKey(1), entryRow(1, "START.TXT"));
  EXPECT_EQ(rowAtLastKey(2), entryRow(2, "D01.TXT"));
  EXPECT_EQ(rowAtLastKey(3), entryRow(3, "D02.TXT"));
  // The picker opens on the newest entry in row 3, and Up moves to row 2: indent 3, then the 9
  // characters of "<D01.TXT>", so columns 3 to 11.
  EXPECT_EQ(highlightAtLastKey(2), "3-11");
  EXPECT_EQ(highlightAtLastKey(3), "");
  EXPECT_EQ(viewer.currentDocument.path, "D01.TXT") << "Esc chooses the entry selected, as Enter does";
}

TEST_F(PickerTest, ALongHistoryShowsItsLast22Entries) {
  // START.TXT is entry 0 and D29.TXT, the current document, entry 29: 30 entries for 22 rows.
  writeChain(29);
  start();
  follow(29);
  std::string keys = "V";
  for (int i = 0; i < 21; ++i) keys += " Up";
  press(keys + " Enter");
  // When the first Up is read the window shows entries 8 to 29, the newest selected.
  const std::size_t firstUp = lastKey() - 21;
  EXPECT_EQ(terminal.rowTextAtKey(firstUp, 1), entryRow(1, "D08.TXT"));
  EXPECT_EQ(terminal.rowTextAtKey(firstUp, 22), entryRow(22, "D29.TXT"));
  EXPECT_EQ(terminal.rowTextAtKey(firstUp, 23), std::string(80, ' '));
  // Column 63 is where the entry of row 22 begins, 3 * 22 - 3.
  EXPECT_EQ(terminal.displaysAtKeys()[firstUp].attribute(22, 63), 0x70);
  // 21 Ups reach row 1 without moving the window.
  EXPECT_EQ(rowAtLastKey(1), entryRow(1, "D08.TXT"));
  EXPECT_EQ(highlightAtLastKey(1), "0-8");
  EXPECT_EQ(viewer.currentDocument.path, "D08.TXT");
  // START.TXT and D01 to D07 are older than the chosen D08, which makes 8.
  EXPECT_EQ(viewer.history.size(), 8u);
}

TEST_F(PickerTest, TheWindowMovesWhenTheSelectionPassesItsFirstRow) {
  writeChain(29);
  start();
  follow(29);
  std::string keys = "V";
  // One Up more than the window has rows to climb: it shifts by one entry, from 8-29 to 7-28. The
  // indent belongs to the row, not the entry, so D07 starts in column 0.
  for (int i = 0; i < 22; ++i) keys += " Up";
  press(keys + " Esc");
  EXPECT_EQ(rowAtLastKey(1), entryRow(1, "D07.TXT"));
  EXPECT_EQ(rowAtLastKey(22), entryRow(22, "D28.TXT"));
  EXPECT_EQ(highlightAtLastKey(1), "0-8");
  EXPECT_EQ(viewer.currentDocument.path, "D07.TXT");
  EXPECT_EQ(viewer.history.size(), 7u) << "only the entries older than the one chosen stay";
}

TEST_F(PickerTest, NamesAreCutSoTheLastDelimiterFitsOnTheRow) {
  // Each name but START.TXT is 29 characters long, and 21 links give 22 entries, exactly a full
  // window.
  writeChain(21, "NAME", "_ABCDEFGHIJKLMNOPQR");
  start();
  follow(21);
  press("V Enter");
  EXPECT_EQ(rowAtLastKey(1), entryRow(1, "START.TXT"));
  // Row 20 is indented 57, which leaves 80 - 57 - 2 = 21 characters for the name between its
  // delimiters. Row 22 is indented 63 and leaves 15.
  EXPECT_EQ(rowAtLastKey(20), entryRow(20, "NAME19_ABCDEFGHIJKLMN"));
  EXPECT_EQ(rowAtLastKey(22), entryRow(22, "NAME21_ABCDEFGH"));
  EXPECT_EQ(rowAtLastKey(22)[79], '>');
  EXPECT_EQ(highlightAtLastKey(22), "63-79");
}

TEST_F(PickerTest, AJumpTwoBackIsTwoPressesOfLeft) {
  writeDocument("START.TXT", "<D1.TXT>\n");
  // The link to D2.TXT is the second on its line and far down the document, so the jump has to
  // bring back the page and the selected link, not just the file.
  writeDocument("D1.TXT", numberedLines(30) + "a <X.TXT> b <D2.TXT>\n");
  writeDocument("D2.TXT", "<D3.TXT>\n");
  writeDocument("D3.TXT", "the end\n");
  const std::string steps = "Enter End Down Enter Enter ";

  // A second reader in the same directory takes the same steps and goes back with Left twice. Its
  // final display is the expected result for the picker.
  OtherReader byLeft{dir.path()};
  byLeft.terminal.pressKeys(steps + "Left Left");
  viewer::startUp(byLeft.viewer, "START.TXT", dir.path());
  while (byLeft.terminal.keysLeft() > 0) viewer::dispatchKey(byLeft.viewer, byLeft.viewer.keyboard().waitKey());

  start();
  press(steps + "V Up Up Enter");
  EXPECT_EQ(terminal.display(), byLeft.terminal.display());
  // "a <X.TXT> b " is 12 characters long, so the second link starts in column 12.
  EXPECT_EQ(viewer.currentDocument.linkStart, 12);
  EXPECT_EQ(viewer.currentDocument.cursorLine, byLeft.viewer.currentDocument.cursorLine);
  ASSERT_EQ(viewer.history.size(), 1u);
  EXPECT_EQ(viewer.history.top().path, "START.TXT");
}

TEST_F(PickerTest, AJumpIntoAnotherDirectoryChangesDirectoryAndTracksV) {
  trackMode("A");
  writeDocument("START.TXT", "<CD SUB>\n");
  // Both directories have a START.TXT, so an entry can only be told apart by its directory as well
  // as its name.
  writeDocument("SUB/START.TXT", "In sub <X.TXT>\n");
  writeDocument("SUB/X.TXT", "x\n");
  start();
  press("Enter Enter V Up Up Enter");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  EXPECT_EQ(trimmedRow(0), "<CD SUB>");
  EXPECT_TRUE(viewer.history.empty());
  const std::string track = dir.read("TRACK.TXT");
  EXPECT_EQ(track.substr(track.rfind('<')), "<" + dir.path() + "/START.TXT> V\r\n");
}

TEST_F(PickerTest, ADirectoryThatIsGoneChangesNothing) {
  writeDocument("START.TXT", "<CD A>\n");
  writeDocument("A/START.TXT", "<CD ../B>\n");
  writeDocument("B/START.TXT", "In B\n");
  start();
  press("Enter Enter");
  // Removed only now, because the way to B leads through A. The history entry for A/START.TXT then
  // names a directory that no longer exists.
  std::filesystem::remove_all(dir.path() + "/A");
  const platform::ScreenImage before = terminal.display();
  press("V Up Enter x");
  EXPECT_EQ(lastMessage(), dir.path() + "/A: no such directory");
  EXPECT_EQ(terminal.display(), before);
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/B");
  EXPECT_EQ(viewer.history.size(), 2u);
}

TEST_F(PickerTest, AFileThatCannotBeLoadedChangesNothing) {
  writeDocument("START.TXT", "<CD SUB>\n");
  writeDocument("SUB/START.TXT", "<X.TXT>\n");
  writeDocument("SUB/X.TXT", "x\n");
  start();
  press("Enter Enter");
  // Only the file goes; its directory is still there and could be entered. The reader must
  // nevertheless end in SUB, with both history entries kept.
  std::filesystem::remove(dir.path() + "/START.TXT");
  const platform::ScreenImage before = terminal.display();
  press("V Up Up Enter x");
  EXPECT_EQ(lastMessage(), "START.TXT: file not found");
  EXPECT_EQ(terminal.display(), before);
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/SUB");
  EXPECT_EQ(viewer.history.size(), 2u);
}

// Glossary entries are rebuilt from a fake glossary that holds every key, or none.
class PickerGlossaryTest : public PickerTest {
 protected:
  std::vector<std::string> picturesShown;
  viewer::MessageId building = viewer::Ok;

  void SetUp() override {
    // Answers yes for "MAP.PCX", so a picker that tested the name before the kind of entry would
    // call showPicture and leave a trace in picturesShown.
    viewer.hooks.isPictureName = [](std::string_view name) { return name.ends_with(".PCX"); };
    viewer.hooks.showPicture = [this](viewer::Viewer&, const std::string& path, int) {
      picturesShown.push_back(path);
      return true;
    };
    // The result is whatever building holds at the time of the call, so a test can change it after
    // the start. No line is appended on failure.
    viewer.hooks.buildEntryDocument = [this](std::string& word, viewer::LineStore& lines) {
      if (building == viewer::Ok) lines.append("the entry " + word + "\r\n");
      return building;
    };
  }
  // Starts on START.TXT -> D01.TXT with the glossary entry key, seen before START.TXT, on the
  // history.
  void startAfterEntry(const std::string& key) {
    writeChain(1);
    start();
    viewer::HistoryEntry entry;
    entry.kind = viewer::DocKind::Glossary;
    entry.path = key;
    entry.lineIndex = 0;
    entry.directory = viewer.currentDir.path();
    // Pushed by hand before the link is followed, so it lies beneath START.TXT and two Ups from
    // D01.TXT reach it. A failed ASSERT below leaves only this helper, not the test that called
    // it.
    viewer.history.push(entry);
    press("Enter");
    ASSERT_EQ(viewer.history.size(), 2u);
  }
};

TEST_F(PickerGlossaryTest, AGlossaryKeyThatLooksLikeAPictureNameIsAnEntry) {
  startAfterEntry("MAP.PCX");
  press("V Up Up Enter");
  EXPECT_TRUE(picturesShown.empty());
  EXPECT_EQ(viewer.currentDocument.kind, viewer::DocKind::Glossary);
  EXPECT_EQ(trimmedRow(0), "the entry MAP.PCX");
  EXPECT_TRUE(viewer.history.empty());
}

TEST_F(PickerGlossaryTest, AnEntryThatCannotBeBuiltChangesNothing) {
  startAfterEntry("APPLE");
  building = viewer::ClutteredIndex;
  const platform::ScreenImage before = terminal.display();
  press("V Up Up Enter x");
  EXPECT_EQ(lastMessage(), "APPLE: " + viewer::messageText(viewer::ClutteredIndex));
  EXPECT_EQ(terminal.display(), before);
  EXPECT_EQ(viewer.currentDocument.path, "D01.TXT");
  EXPECT_EQ(viewer.history.size(), 2u);
}

}  // namespace
}  // namespace testing_support

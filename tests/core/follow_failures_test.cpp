// The ways a step to another place can fail, and files that change between visits: each failure
// shows its message and leaves the document, the page, the cursor, the history and the working
// directory as they were.
#include <filesystem>

#include "platform/system/directory.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/open_document.h"

namespace viewer {
namespace {

using testing_support::numberedLines;
using testing_support::ViewerTest;

class FollowFailureTest : public ViewerTest {
 protected:
  std::string place() const {
    const Document& d = viewer.currentDocument;
    return d.path + "@" + std::to_string(d.top) + "/" + std::to_string(d.cursorLine) + "/" +
           std::to_string(d.linkStart) + " in " + viewer.currentDir.path().substr(dir.path().size()) + " (" +
           std::to_string(viewer.history.size()) + ")";
  }
  // Presses keys, then one more key to dismiss the message box; returns the box's text row.
  std::string failingPress(std::string_view keys) {
    const std::size_t before = terminal.displaysAtKeys().size();
    press(std::string(keys) + " k");
    const std::size_t boxKey = terminal.displaysAtKeys().size() - 1;
    EXPECT_GT(boxKey, before);
    std::string box = terminal.rowTextAtKey(boxKey, 12);
    const auto start = box.find_first_not_of(" \xBA");
    const auto end = box.find_last_not_of(" \xBA");
    return start == std::string::npos ? "" : box.substr(start, end - start + 1);
  }
};

TEST_F(FollowFailureTest, CdIntoADirectoryWithoutAStartDocumentComesBack) {
  writeDocument("START.TXT", "<CD EMPTY>\n");
  dir.makeDirectory("EMPTY");
  start();
  const std::string before = place();
  EXPECT_EQ(failingPress("Enter"), "START.TXT: file not found -- HIT ANY KEY");
  EXPECT_EQ(place(), before);
}

TEST_F(FollowFailureTest, HelpWithoutAHelpDocument) {
  writeDocument("START.TXT", "no help here <A.TXT>\n");
  start();
  const std::string before = place();
  EXPECT_EQ(failingPress("F1"), "HELP.TXT: file not found -- HIT ANY KEY");
  EXPECT_EQ(place(), before);
}

TEST_F(FollowFailureTest, HelpAndStartFromAnotherDirectoryWhenTheirFilesAreGone) {
  writeDocument("START.TXT", "<CD SUB>\n");
  writeDocument("SUB/START.TXT", "in the folder <X.TXT>\n");
  start();
  press("Enter");
  ASSERT_EQ(viewer.currentDir.path(), dir.path() + "/SUB");
  std::filesystem::remove(dir.path() + "/START.TXT");
  const std::string before = place();
  EXPECT_EQ(failingPress("F1"), "HELP.TXT: file not found -- HIT ANY KEY");
  EXPECT_EQ(place(), before);
  EXPECT_EQ(failingPress("Ctrl+Home"), "START.TXT: file not found -- HIT ANY KEY");
  EXPECT_EQ(place(), before);
}

TEST_F(FollowFailureTest, AVanishedDirectoryOnLeftKeepsTheEntry) {
  writeDocument("START.TXT", "<CD SUB>\n");
  writeDocument("SUB/START.TXT", "in the folder <ELSEWHERE.TXT>\n");
  writeDocument("SUB/ELSEWHERE.TXT", "<CD ..>\n");
  start();
  press("Enter");
  std::filesystem::rename(dir.path() + "/START.TXT", dir.path() + "/OLD.TXT");
  EXPECT_EQ(failingPress("Left"), "START.TXT: file not found -- HIT ANY KEY");
  // The document stays, and so do the entry and the directory the document is in.
  EXPECT_EQ(viewer.currentDocument.path, "START.TXT");
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/SUB");
  EXPECT_EQ(viewer.history.size(), 1u);

  // A recorded directory that is gone altogether.
  writeDocument("START.TXT", "<CD SUB>\n");
  press("Left");
  press("Enter");
  ASSERT_EQ(viewer.currentDir.path(), dir.path() + "/SUB");
  press("Enter Enter");  // ELSEWHERE.TXT, then back up with <CD ..>
  ASSERT_EQ(viewer.currentDir.path(), dir.path());
  std::filesystem::rename(dir.path() + "/SUB", dir.path() + "/GONE");
  const std::string stayed = place();
  EXPECT_EQ(failingPress("Left"), dir.path() + "/SUB: no such directory -- HIT ANY KEY");
  EXPECT_EQ(place(), stayed);
}

TEST_F(FollowFailureTest, ChangedFilesBetweenVisits) {
  writeDocument("START.TXT", "<LONG.TXT>\n");
  writeDocument("LONG.TXT", numberedLines(40) + "see <ALSO.TXT> and <START.TXT>\n");
  start();
  press("Enter End Down Enter");  // the second link of line 40, then on to START.TXT
  ASSERT_EQ(viewer.currentDocument.path, "START.TXT");

  // The recorded columns no longer hold delimiters: the first link of the recorded line.
  writeDocument("LONG.TXT", numberedLines(40) + "<START.TXT> moved\n");
  press("Left");
  EXPECT_EQ(place(), "LONG.TXT@24/40/0 in  (1)");
  press("Enter");

  // The recorded line is beyond the end: the first link of the first screen.
  writeDocument("LONG.TXT", "short <ONLY.TXT>\n");
  press("Left");
  EXPECT_EQ(place(), "LONG.TXT@0/0/6 in  (1)");
}

TEST(ScreenLines, AFileCutShortWhileReadIsAReadError) {
  const std::string bytes(3999, 'x');
  std::size_t at = 0;
  LineStore lines;
  platform::ScreenImage image;
  const auto source = [&](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min(buffer.size(), bytes.size() - at);
    std::copy_n(bytes.data() + at, n, buffer.data());
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  EXPECT_EQ(buildScreenLines(source, lines, image), ReadError);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace viewer

namespace viewer {
namespace {

TEST_F(FollowFailureTest, GoingBackToAGlossaryEntryNamedLikeAPicture) {
  writeDocument("START.TXT", "text\n");
  start();
  bool pictureShown = false;
  viewer.hooks.isPictureName = [](std::string_view name) { return name.ends_with(".PCX"); };
  viewer.hooks.showPicture = [&](Viewer&, const std::string&, int) { return pictureShown = true; };
  viewer.hooks.buildEntryDocument = [](std::string& word, LineStore& lines) {
    lines.append(word + " is a word\r\n");
    return Ok;
  };
  HistoryEntry entry;
  entry.kind = DocKind::Glossary;
  entry.path = "MAP.PCX";
  entry.directory = viewer.currentDir.path();
  viewer.history.push(entry);
  press("Left");
  EXPECT_FALSE(pictureShown);
  EXPECT_EQ(viewer.currentDocument.kind, DocKind::Glossary);
  EXPECT_EQ(trimmedRow(0), "MAP.PCX is a word");
}

TEST_F(FollowFailureTest, AFailedLeftKeepsTheLinksOfThePageWorkingInItsOwnDirectory) {
  writeDocument("START.TXT", "<CD SUB>\n");
  writeDocument("SUB/START.TXT", "in the folder <X.TXT>\n");
  writeDocument("SUB/X.TXT", "the X of SUB\n");
  writeDocument("X.TXT", "the X of the top\n");
  start();
  press("Enter");
  std::filesystem::remove(dir.path() + "/START.TXT");
  const std::string before = place();
  EXPECT_EQ(failingPress("Left"), "START.TXT: file not found -- HIT ANY KEY");
  EXPECT_EQ(place(), before);
  press("Enter");
  EXPECT_EQ(trimmedRow(0), "the X of SUB");
}

}  // namespace
}  // namespace viewer

// Start-up and the way out: the exit status, the start directory, the settings written at the end.
#include "viewer/core/startup.h"

#include "platform/system/directory.h"
#include "tests/support/viewer_fixture.h"

namespace viewer {
namespace {

using testing_support::ViewerTest;

// Replaces the save hook with one that counts its calls and keeps the configuration path, so a
// test can tell whether, how often and where the settings would be saved.
class StartupTest : public ViewerTest {
 protected:
  int saves = 0;
  std::string savedIn;
  void SetUp() override {
    viewer.hooks.saveSettings = [this](Viewer& v) {
      ++saves;
      savedIn = v.configPath;
    };
  }
};

TEST_F(StartupTest, TheExitQuestionAnsweredYesEndsWithStatus0AndSavesInTheStartDirectory) {
  writeDocument("START.TXT", "<CD SUB>\n");
  writeDocument("SUB/START.TXT", "elsewhere\n");
  terminal.pressKeys("Enter q y");
  EXPECT_EQ(runViewer(viewer, "START.TXT", dir.path()), 0);
  EXPECT_EQ(saves, 1);
  // The link has moved the reader into SUB by then, yet the path must still be that of the start
  // directory.
  EXPECT_EQ(savedIn, dir.path() + "/CONFIG.ND");
  EXPECT_EQ(terminal.cursorRow(), 23);
  EXPECT_EQ(terminal.rowText(0), std::string(80, ' '));
}

TEST_F(StartupTest, AMissingFirstDocumentEndsWithStatus1AfterItsMessage) {
  terminal.pressKeys("Space");
  EXPECT_EQ(runViewer(viewer, "START.TXT", dir.path()), 1);
  EXPECT_NE(terminal.rowTextAtKey(0, 12).find("START.TXT: file not found -- HIT ANY KEY"), std::string::npos);
  // The settings are saved on the failing way out as well, and just once.
  EXPECT_EQ(saves, 1);
}

TEST_F(StartupTest, AnEndRequestFromOutsideStillSavesTheSettings) {
  writeDocument("START.TXT", "text\n");
  // No keys: the terminal reports an end request, as after SIGTERM or a hang-up.
  EXPECT_EQ(runViewer(viewer, "START.TXT", dir.path()), -1);
  EXPECT_EQ(saves, 1);
}

TEST_F(StartupTest, AFirstDocumentGivenByPathKeepsTheStartDirectory) {
  writeDocument("books/ONE.TXT", "one\n");
  terminal.pressKeys("q y");
  std::string tracked;
  // Records the document path as the viewer holds it when the event is written, which shows that
  // it stays relative to the start directory.
  viewer.hooks.writeTrackRecord = [&](Viewer& v, std::string_view event) {
    tracked = v.currentDocument.path + " " + std::string(event);
  };
  EXPECT_EQ(runViewer(viewer, "books/ONE.TXT", dir.path()), 0);
  // Opening a document in books must not act like a CD link: the current directory stays put.
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  EXPECT_EQ(tracked, "books/ONE.TXT BOOT");
}

}  // namespace
}  // namespace viewer

// TRACK.TXT: every document shown, with the key that led to it, in the modes N, O and A.
#include <gtest/gtest.h>

#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/startup.h"
#include "viewer/userfiles/records.h"

namespace testing_support {
namespace {

// Stands before the records of each run in append mode; overwrite mode writes none.
const std::string Separator = std::string(30, '=') + "\r\n";

class TrackTest : public UserFilesTest {
 protected:
  TrackTest() {
    writeDocument("START.TXT", "Start <CH1.TXT> and <CD SUB>\n");
    writeDocument("CH1.TXT", "Chapter one\n");
    writeDocument("HELP.TXT", "Help\n");
    writeDocument("SUB/START.TXT", "Sub start\n");
  }
  // The reader is started with dir.path() as its directory, so a plain document name is recorded
  // with that path before it.
  std::string record(const std::string& name, const std::string& event) const {
    return "<" + dir.path() + "/" + name + "> " + event + "\r\n";
  }
};

TEST(RecordPath, JoinsPlainNamesToTheCurrentDirectory) {
  // Only a name without a slash, backslash or colon is joined to the directory. A directory
  // already ending in a slash gets no second one, so "/" gives "/CH1.TXT" and not "//CH1.TXT".
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"CH1.TXT", "/home/ann/book", "/home/ann/book/CH1.TXT"},
      {"CH1.TXT", "/", "/CH1.TXT"},
      {"CH1.TXT", "/home/ann/", "/home/ann/CH1.TXT"},
      {"C:\\BOOK\\CH1.TXT", "/home", "C:\\BOOK\\CH1.TXT"},
      {"BOOK\\CH1.TXT", "/home", "BOOK\\CH1.TXT"},
      {"sub/CH1.TXT", "/home", "sub/CH1.TXT"},
      {"A:CH1.TXT", "/home", "A:CH1.TXT"},
  };
  for (const auto& [path, directory, expected] : cases) {
    EXPECT_EQ(viewer::recordPath(path, directory), expected) << path << " in " << directory;
  }
}

TEST_F(TrackTest, AppendModeStartsEachRunWithASeparator) {
  trackMode("A");
  EXPECT_EQ(runToExit("Enter Left F1 Ctrl+Home"), 0);
  // Following a link is recorded as "Right" even when Enter was the key pressed.
  const std::string firstRun = Separator + record("START.TXT", "BOOT") + record("CH1.TXT", "Right") +
                               record("START.TXT", "Left") + record("HELP.TXT", "F1") +
                               record("START.TXT", "Ctrl+Home");
  EXPECT_EQ(dir.read("TRACK.TXT"), firstRun);
  OtherReader second{dir.path()};
  EXPECT_EQ(second.runToExit("Enter"), 0);
  EXPECT_EQ(dir.read("TRACK.TXT"), firstRun + Separator + record("START.TXT", "BOOT") + record("CH1.TXT", "Right"));
}

TEST_F(TrackTest, OverwriteModeKeepsOnlyThisRun) {
  // The lower-case letter selects the mode as well.
  trackMode("o");
  dir.write("TRACK.TXT", "an older run\r\n");
  EXPECT_EQ(runToExit("Enter"), 0);
  OtherReader second{dir.path()};
  EXPECT_EQ(second.runToExit(""), 0);
  // The CH1.TXT record of the first run is gone, because the second run emptied the file when it
  // opened it.
  EXPECT_EQ(dir.read("TRACK.TXT"), record("START.TXT", "BOOT"));
}

TEST_F(TrackTest, OtherModesTrackNothing) {
  for (const char* mode : {"N", "n", "X", " "}) {
    // Written anew on each pass, since the previous reader rewrote CONFIG.ND at exit.
    trackMode(mode);
    OtherReader reader{dir.path()};
    EXPECT_EQ(reader.runToExit("Enter Left"), 0);
    EXPECT_FALSE(dir.exists("TRACK.TXT")) << mode;
  }
}

TEST_F(TrackTest, AFileOfFewerThanNineLinesOpensNoTrackFile) {
  // The third line does ask for append mode, so it is the file's length of five lines that keeps
  // tracking off.
  dir.write("CONFIG.ND", configFile({"h", "", "A", "1", "T"}));
  EXPECT_EQ(runToExit("Enter"), 0);
  EXPECT_FALSE(dir.exists("TRACK.TXT"));
}

TEST_F(TrackTest, RecordsInASubdirectoryCarryItsPath) {
  trackMode("A");
  EXPECT_EQ(runToExit("Down Enter"), 0);
  // Down moves to the second link, <CD SUB>. The document it leads to has the same name as the
  // first, and only the path tells the two records apart.
  EXPECT_EQ(dir.read("TRACK.TXT"), Separator + record("START.TXT", "BOOT") + record("SUB/START.TXT", "Right CD"));
}

TEST_F(TrackTest, AFirstDocumentNamedByAPathIsRecordedAsTyped) {
  trackMode("A");
  writeDocument("SUB/DOC.TXT", "doc\n");
  terminal.pressKeys("q y");
  EXPECT_EQ(viewer::runViewer(viewer, "SUB/DOC.TXT", dir.path()), 0);
  // The name contains a slash, so it is not joined to the start directory.
  EXPECT_EQ(dir.read("TRACK.TXT"), Separator + "<SUB/DOC.TXT> BOOT\r\n");
}

TEST_F(TrackTest, ATrackFileThatCannotBeOpenedEndsTheProgram) {
  trackMode("A");
  dir.makeDirectory("TRACK.TXT");
  // Answers the message box, which would otherwise wait for a key.
  terminal.pressKey('x');
  EXPECT_EQ(viewer::runViewer(viewer, "START.TXT", dir.path()), 1);
  EXPECT_EQ(messageAt(0), "TRACK.TXT: file not found");
  EXPECT_EQ(dir.read("CONFIG.ND"), configWith({{3, "A"}})) << "the settings are still written";
}

TEST_F(TrackTest, AWriteErrorIsShownOnceAndStopsTracking) {
  trackMode("A");
  start();
  // Set only after start(), so the separator and the BOOT record are already in the file and the
  // record for Enter is the first to fail.
  failingSteps = {platform::FileStep::Write};
  press("Enter x");
  EXPECT_EQ(lastMessage(), "TRACK.TXT: write error, disk full ?");
  failingSteps.clear();
  // Writing would succeed again by now, so the absence of these two moves from the file shows that
  // tracking has stopped for the run.
  press("Left Enter");
  EXPECT_EQ(row(0).substr(0, 11), "Chapter one") << "the document was shown all the same";
  EXPECT_EQ(dir.read("TRACK.TXT"), Separator + record("START.TXT", "BOOT"));
}

}  // namespace
}  // namespace testing_support

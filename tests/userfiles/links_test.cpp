// A document set that ships a user file as a symbolic link to a file elsewhere: the reader never
// writes through it, and says so as it does for any file it cannot open.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/startup.h"

namespace testing_support {
namespace {

const std::string VictimText = "the victim's own text\r\n\x1a";

class LinkedUserFileTest : public UserFilesTest {
 protected:
  LinkedUserFileTest() {
    writeDocument("START.TXT", "Done? <FLAG: Chapter 3 read>\nline 1\nline 2\n");
    dir.write("outside/victim.txt", VictimText);
  }
  void plantLink(const std::string& name) {
    std::filesystem::create_symlink("outside/victim.txt", dir.path() + "/" + name);
  }
  // The program ends after the message, as for any track file it cannot open.
  void expectTrackRefused(std::string_view mode) {
    trackMode(mode);
    plantLink("TRACK.TXT");
    terminal.pressKey('x');
    EXPECT_EQ(viewer::runViewer(viewer, "START.TXT", dir.path()), 1);
    EXPECT_EQ(messageAt(0), "TRACK.TXT: file not found");
    expectUntouched("TRACK.TXT");
  }
  void expectUntouched(const std::string& name) {
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/" + name)) << name;
    EXPECT_EQ(dir.read("outside/victim.txt"), VictimText) << name;
  }
};

TEST_F(LinkedUserFileTest, FlagBookmarkAndClipAreNotWrittenThroughALink) {
  const struct {
    std::string name, keys, message;
  } cases[] = {
      {"FLAG.TXT", "Enter x", "FLAG.TXT: Can't open the file"},
      {"BOOKMARK.TXT", "M x", "BOOKMARK.TXT: file not found"},
      {"CLIP.TXT", "F5 A x", "CLIP.TXT: file not found"},
      {"CLIP.TXT", "F5 O x", "CLIP.TXT: file not found"},
  };
  for (const auto& c : cases) {
    plantLink(c.name);
    start();
    press(c.keys);
    EXPECT_EQ(lastMessage(), c.message) << c.keys;
    expectUntouched(c.name);
    std::filesystem::remove(dir.path() + "/" + c.name);
  }
}

TEST_F(LinkedUserFileTest, TheTrackFileIsNotAppendedToThroughALink) {
  expectTrackRefused("A");
}

TEST_F(LinkedUserFileTest, TheTrackFileIsNotEmptiedThroughALink) {
  expectTrackRefused("O");
}

TEST_F(LinkedUserFileTest, TheSettingsAreNotWrittenThroughALink) {
  plantLink("CONFIG.ND");
  EXPECT_EQ(runToExit("c Right Enter"), 0);
  expectUntouched("CONFIG.ND");
  // Nor in place, when no file can be made beside it.
  OtherReader reader{dir.path()};
  viewer::UserFileServices services;
  services.fileFault = [](platform::FileStep step) { return step == platform::FileStep::Open; };
  viewer::installUserFiles(reader.viewer.hooks, services);
  EXPECT_EQ(reader.runToExit("c Right Enter"), 0);
  expectUntouched("CONFIG.ND");
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"CONFIG.ND", "START.TXT", "outside"}));
}

}  // namespace
}  // namespace testing_support

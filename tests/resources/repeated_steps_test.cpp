// Steps repeated without end and names that lead nowhere readable: a page that links to itself
// followed ten thousand times keeps a bounded history, a chain of 200 directories is walked down
// and back, and devices and named pipes are refused as documents and as link targets.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/unique_fd.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/startup.h"

namespace viewer {
namespace {

using testing_support::ViewerTest;

class RepeatedSteps : public ViewerTest {};

TEST_F(RepeatedSteps, FollowingALinkToItsOwnPageTenThousandTimesKeepsTheNewestPlacesOnly) {
  writeDocument("START.TXT", "Start page\n<START.TXT>\n");
  start();
  for (int i = 0; i < 10'000; ++i) press("Enter");
  // Each Enter leaves a place behind, and the history must drop the oldest ones to stay at its
  // limit.
  EXPECT_EQ(viewer.history.size(), History::Limit);
  EXPECT_EQ(terminal.beeps(), 0);
  // Exactly as many steps back as places kept, so none may beep; the one after them finds the
  // history empty and beeps once.
  for (std::size_t i = 0; i < History::Limit; ++i) press("Left");
  EXPECT_EQ(terminal.beeps(), 0) << "every kept place reopens";
  press("Left");
  EXPECT_EQ(terminal.beeps(), 1) << "and then the history is empty";
}

TEST_F(RepeatedSteps, AChainOfTwoHundredDirectoriesIsWalkedDownAndBackUp) {
  constexpr int Depth = 200;
  std::string path;
  writeDocument("START.TXT", "Top of the chain\n<CD L001>\n");
  // Each directory holds a START.TXT whose only link goes one level deeper, so Enter alone walks
  // the chain. A name such as "L001" takes five bytes with its NUL, within the eight given.
  for (int level = 1; level <= Depth; ++level) {
    char name[8];
    std::snprintf(name, sizeof name, "L%03d", level);
    char next[8];
    std::snprintf(next, sizeof next, "L%03d", level + 1);
    path += std::string(name) + "/";
    writeDocument(path + "START.TXT", "Level " + std::to_string(level) + "\n<CD " + next + ">\n");
  }
  start();
  for (int i = 0; i < Depth; ++i) press("Enter");
  EXPECT_EQ(trimmedRow(0), "Level 200");
  // The path was built with a "/" after each name, and the last one is cut off to compare.
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/" + path.substr(0, path.size() - 1));
  EXPECT_EQ(terminal.beeps(), 0);
  // Level 200 links to L201, which the loop never made, so this step must fail with a message and
  // stay in place for the walk back.
  press("Enter");
  EXPECT_NE(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 12).find("L201: no such directory"),
            std::string::npos);

  for (int i = 0; i < Depth; ++i) press("Left");
  EXPECT_EQ(trimmedRow(0), "Top of the chain");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  EXPECT_TRUE(viewer.history.empty());
}

class Unreadable : public ViewerTest {
 protected:
  // Cuts the message out of row 12 of the last display at a key. From a row with "\xBA zero: file
  // not found -- HIT ANY KEY" it gives "zero: file not found". When either mark is absent the
  // whole row comes back, so a failed comparison shows what was there.
  std::string lastMessage() const {
    const std::string text = terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 12);
    const std::size_t frame = text.find("\xBA ");
    const std::size_t last = text.find(" -- HIT ANY KEY");
    if (frame == std::string::npos || last == std::string::npos) return text;
    return text.substr(frame + 2, last - frame - 2);
  }
};

TEST_F(Unreadable, DevicesAndNamedPipesAreNotDocuments) {
  const std::string fifo = dir.path() + "/PIPE.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string fed = dir.path() + "/FED.TXT";
  ASSERT_EQ(::mkfifo(fed.c_str(), 0600), 0);
  // A pipe with a writer that has something to say.
  platform::UniqueFd writer(::open(fed.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  // Opened for reading and writing, the pipe does not wait for another reader on Linux. The writer
  // stays open through the test, so the pipe holds text that a reader could get.
  ASSERT_TRUE(writer.valid());
  ASSERT_EQ(::write(writer.get(), "text\r\n", 6), 6);
  writeDocument("START.TXT", "Start\n</dev/zero> <PIPE.TXT> <FED.TXT> </dev/null> </dev/tty>\n");
  start();

  const struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"Enter", "zero: file not found"},
      {"Down Enter", "PIPE.TXT: file not found"},
      {"Down Enter", "FED.TXT: file not found"},
      {"Down Enter", "null: file not found"},
      {"Down Enter", "tty: file not found"},
  };
  // The order matters: the first case takes the link that is current at the start, and each later
  // one moves down one link from where the last left off.
  for (const auto& c : cases) {
    press(c.keys);
    EXPECT_EQ(lastMessage(), c.message) << c.keys;
    EXPECT_EQ(viewer.currentDocument.path, "START.TXT");
  }
  EXPECT_TRUE(viewer.history.empty());
}

TEST_F(Unreadable, ADeviceOrAPipeAsTheFirstDocumentEndsTheProgramWithItsMessage) {
  const std::string fifo = dir.path() + "/PIPE.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string name : {"/dev/zero", "PIPE.TXT", "/dev/urandom"}) {
    // A new viewer for each name, on the shared terminal; lastMessage looks at the newest display,
    // so earlier messages do not count.
    Viewer reader(terminal);
    try {
      startUp(reader, name, dir.path());
      // Reached only when startUp returns instead of throwing.
      ADD_FAILURE() << name << " was opened";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1) << name;
    }
    // The message names the last part only: "zero" for /dev/zero.
    EXPECT_EQ(lastMessage(), std::string(pathTail(name)) + ": file not found");
  }
}

}  // namespace
}  // namespace viewer

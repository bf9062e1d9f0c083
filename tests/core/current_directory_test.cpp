// The current directory belongs to each reader, not to the process: two readers in one process
// stand in different directories and each opens its own files.
#include "viewer/core/current_directory.h"

#include "platform/system/directory.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/startup.h"

namespace viewer {
namespace {

using testing_support::ViewerTest;

// Adds a second reader with a terminal of its own beside the fixture's viewer, both in the same
// process.
class CurrentDirectoryTest : public ViewerTest {
 protected:
  platform::MemoryTerminal otherTerminal;
  Viewer other{otherTerminal};

  // Runs until the queue is empty rather than once per key, since a command may read further keys
  // itself.
  void pressOther(std::string_view keys) {
    otherTerminal.pressKeys(keys);
    while (otherTerminal.keysLeft() > 0) dispatchKey(other, other.keyboard().waitKey());
  }
};

TEST_F(CurrentDirectoryTest, TwoReadersInOneProcessKeepTheirOwnDirectories) {
  // Both directories hold a START.TXT and an X.TXT with different texts, so the row on screen
  // tells which directory a name was looked up in.
  writeDocument("START.TXT", "<CD SUB>\n<X.TXT>\n");
  writeDocument("X.TXT", "X of the top\n");
  writeDocument("SUB/START.TXT", "<X.TXT>\n");
  writeDocument("SUB/X.TXT", "X of SUB\n");
  const std::string processDirectory = platform::currentDirectory();
  start();
  startUp(other, "START.TXT", dir.path());

  press("Enter");
  ASSERT_EQ(viewer.currentDir.path(), dir.path() + "/SUB");
  // The first reader has already moved to SUB. If the directory were shared, this link would open
  // the X.TXT of SUB.
  pressOther("Down Enter");
  press("Enter");
  EXPECT_EQ(trimmedRow(0), "X of SUB");
  EXPECT_EQ(otherTerminal.rowText(0).substr(0, 12), "X of the top");
  EXPECT_EQ(other.currentDir.path(), dir.path());

  // Going back in one does not move the other.
  pressOther("Left");
  press("Left Left");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  // Left put the cursor back on the second link, <X.TXT>, so Up is needed to reach <CD SUB>.
  pressOther("Up Enter");
  EXPECT_EQ(other.currentDir.path(), dir.path() + "/SUB");
  EXPECT_EQ(otherTerminal.rowText(0).substr(0, 7), "<X.TXT>");
  EXPECT_EQ(platform::currentDirectory(), processDirectory);
}

TEST_F(CurrentDirectoryTest, ADocumentDirectoryIsTakenAgainstTheCurrentOneOrTheStartDirectory) {
  dir.makeDirectory("books/History");
  dir.makeDirectory("books/Other");
  writeDocument("START.TXT", "start\n");
  start();
  platform::DirectoryHandle books;
  ASSERT_EQ(openLinkedDirectory(viewer, "BOOKS", books), 1);
  // From here on relative names start at books, so HISTORY needs no BOOKS before it, while the
  // second case climbs out with .. and comes in again.
  viewer.currentDir = std::move(books);
  const struct {
    std::string named;
    std::string found;
  } cases[] = {
      {"HISTORY", dir.path() + "/books/History"},
      {"..\\BOOKS\\OTHER", dir.path() + "/books/Other"},
      {"\\BOOKS\\HISTORY", dir.path() + "/books/History"},  // from the start directory, the set's root
      {dir.path() + "/books/Other", dir.path() + "/books/Other"},
  };
  for (const auto& c : cases) {
    platform::DirectoryHandle entered;
    EXPECT_EQ(openLinkedDirectory(viewer, c.named, entered), 1) << c.named;
    EXPECT_EQ(entered.path(), c.found) << c.named;
  }
  platform::DirectoryHandle untouched;
  EXPECT_EQ(openLinkedDirectory(viewer, "NOWHERE", untouched), 0);
  EXPECT_EQ(openLinkedDirectory(viewer, "C:\\BOOKS", untouched), 0);
  // A failed call returns 0 and leaves the handle as it was built, with no descriptor, so a caller
  // can keep its old directory.
  EXPECT_EQ(untouched.descriptor(), -1);
}

}  // namespace
}  // namespace viewer

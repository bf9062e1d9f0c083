// Names taken against a directory held open, never against the process's own directory.
#include "platform/system/directory_handle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/directory.h"
#include "platform/system/host_path.h"
#include "platform/system/input_file.h"
#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

// Turns the three outcomes into text, so one comparison covers them: a file that did not open, one
// that gave fewer bytes than its size, and one that was read whole.
std::string contents(std::optional<InputFile> file) {
  if (!file) return "(none)";
  std::string text(static_cast<std::size_t>(file->size()), '\0');
  return file->read(text) == file->size() ? text : "(unreadable)";
}

TEST(DirectoryHandle, ARelativeNameIsTakenAgainstTheBaseAndGivesTheHostPath) {
  TempDirectory dir;
  dir.write("books/history/START.TXT", "history");
  // The target is relative, so the system resolves it from the directory that holds the link and
  // not from the one the test runs in.
  std::filesystem::create_directory_symlink("books/history", dir.path() + "/shortcut");
  const auto base = DirectoryHandle::open(dir.path());
  ASSERT_TRUE(base);
  EXPECT_EQ(base->path(), dir.path());

  const struct {
    std::string name;
    std::optional<std::string> path;  // nullopt: not a directory that can be entered
  } cases[] = {
      {"books/history", dir.path() + "/books/history"},
      {"books/../books", dir.path() + "/books"},
      {"shortcut", dir.path() + "/books/history"},  // links resolved, as getcwd gives them
      {dir.path() + "/books", dir.path() + "/books"},
      {"books/history/START.TXT", std::nullopt},
      {"nowhere", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto opened = DirectoryHandle::openAt(*base, c.name);
    // Has to stop the test on a mismatch: past this line an opened handle means there is an
    // expected path to dereference.
    ASSERT_EQ(opened.has_value(), c.path.has_value()) << c.name;
    if (opened) {
      EXPECT_EQ(opened->path(), *c.path) << c.name;
    }
  }
  // Nothing held: only an absolute name can be opened.
  EXPECT_FALSE(DirectoryHandle::openAt(DirectoryHandle(), "books"));
  // An absolute name does not need the base, so an empty handle is no hindrance.
  EXPECT_TRUE(DirectoryHandle::openAt(DirectoryHandle(), dir.path() + "/books"));
}

TEST(DirectoryHandle, FilesAreFoundAgainstTheHandleWhateverTheirCase) {
  TempDirectory dir;
  dir.write("Books/chapter2.txt", "chapter two");
  // The same name one level up, with other contents, so a lookup against the wrong directory is
  // caught by what it reads.
  dir.write("chapter2.txt", "the wrong one");
  const auto books = DirectoryHandle::openAt(*DirectoryHandle::open(dir.path()), "Books");
  ASSERT_TRUE(books);
  EXPECT_EQ(resolvePath(*books, "CHAPTER2.TXT"), "chapter2.txt");
  EXPECT_EQ(contents(InputFile::open(*books, resolvePath(*books, "CHAPTER2.TXT"))), "chapter two");
  // Backslashes become slashes and each part takes the case it has on disk, while the leading ..
  // stays and the result remains relative to the handle.
  EXPECT_EQ(resolvePath(*books, "..\\BOOKS\\Chapter2.TXT"), "../Books/chapter2.txt");
  EXPECT_EQ(resolvePath(*books, dir.path() + "/CHAPTER2.TXT"), dir.path() + "/chapter2.txt");
  // A name that matches nothing comes back unchanged, so the failure surfaces at the open that
  // follows.
  EXPECT_EQ(resolvePath(*books, "MISSING.TXT"), "MISSING.TXT");
  EXPECT_EQ(contents(InputFile::open(*books, "MISSING.TXT")), "(none)");
  EXPECT_EQ(contents(InputFile::open(*books, dir.path() + "/chapter2.txt")), "the wrong one");
}

TEST(DirectoryHandle, TellsANetworkFileSystemByTheDescriptor) {
  TempDirectory dir;
  const auto local = DirectoryHandle::open(dir.path());
  ASSERT_TRUE(local);
  // The answer is a number and not a bool: 0 is local and -1 means it could not be told. Since -1
  // counts as true in a condition, callers must compare the value.
  EXPECT_EQ(isRemoteFileSystem(*local), 0);
  EXPECT_EQ(isRemoteFileSystem(DirectoryHandle()), -1);
}

}  // namespace
}  // namespace platform

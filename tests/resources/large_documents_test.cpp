// Large documents: the memory a load takes stays within 1.3 times the file's size, a file larger
// than the memory there is is refused at once, and a long load or search can be stopped.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "platform/system/memory_info.h"
#include "tests/resources/child_peak.h"
#include "tests/support/large_files.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/follow_link.h"
#include "viewer/core/open_document.h"
#include "viewer/core/text_search.h"

namespace viewer {
namespace {

using testing_support::measureInChild;
using testing_support::TempDirectory;
using testing_support::Megabyte;
using testing_support::ViewerTest;
using testing_support::writeRepeated;
using testing_support::writeSparse;

// Generous: a load of gigabytes on a busy machine is slow, never endless.
constexpr int ChildSeconds = 300;

// Opens path as a text document from the root directory. A root that cannot be opened comes back
// as FileNotFound, so callers compare one MessageId either way.
MessageId load(Document& document, const std::string& path, const LoadWatch& watch = {}) {
  const auto here = platform::DirectoryHandle::open("/");
  return here ? openDocument(document, *here, path, DocKind::Text, {}, watch) : FileNotFound;
}

// The bytes must equal what make writes, since the memory limit is worked out from them:
// 50,000,000 copies of "\r\n" are 100,000,000 bytes.
struct LargeCase {
  const char* name;
  std::int64_t bytes;
  bool sparse;  // no disk taken, but memory to load it
  std::function<void(const std::string&)> make;
};

class LargeDocument : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargeDocument, LoadsWithinOnePointThreeTimesItsSize) {
  const LargeCase& c = GetParam();
  TempDirectory dir;
  // Half as much again as the file. For 50,000,000 bytes that asks for 75,000,000 free on disk
  // and, doubled below, 150,000,000 free in memory.
  const std::int64_t needed = c.bytes + c.bytes / 2;
  if (!c.sparse && testing_support::freeBytes(dir.path()) < needed) {
    GTEST_SKIP() << "too little free disk for " << c.name;
  }
  const auto memory = platform::availableMemoryBytes();
  // A system that gives no figure skips the case as well, since a load without enough memory would
  // say nothing about the limit.
  if (!memory || *memory < 2 * needed) GTEST_SKIP() << "too little free memory for " << c.name;
  const std::string path = dir.path() + "/DOC.TXT";
  c.make(path);

  // The file was made in the parent, so writing it adds nothing to the growth measured. The
  // document lives and dies in the child.
  const auto peak = measureInChild([&] {
    Document document;
    return load(document, path) == Ok && document.lines.count() > 0;
  }, ChildSeconds);
  ASSERT_TRUE(peak.finished) << c.name << ": " << peak.failure;
  EXPECT_TRUE(peak.succeeded) << c.name;
  // Whole-number arithmetic for 1.3 times: a file of 50,000,000 bytes may raise the peak by
  // 65,000,000.
  EXPECT_LE(peak.growthBytes, c.bytes + c.bytes * 3 / 10) << c.name << ": " << peak.growthBytes / Megabyte << " MB";
}

// GoogleTest allows no spaces in parameter names, so the cases are called Case0 to Case3 and their
// readable names appear in the messages. In the third case 40 * 1,048,576 pieces of five bytes
// make the 200 MB.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeDocument,
    ::testing::Values(
        LargeCase{"fifty million empty lines", 50'000'000, false,
                  [](const std::string& path) { writeRepeated(path, "\n", 50'000'000); }},
        LargeCase{"fifty million empty DOS lines", 100'000'000, false,
                  [](const std::string& path) { writeRepeated(path, "\r\n", 50'000'000); }},
        LargeCase{"one line of 200 MB", 200 * Megabyte, false,
                  [](const std::string& path) { writeRepeated(path, "word ", 40 * Megabyte); }},
        LargeCase{"a sparse file of 4 GB", 4096 * Megabyte, true,
                  [](const std::string& path) { writeSparse(path, 4096 * Megabyte); }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(LargeDocumentRefusal, AFileLargerThanTheMemoryThereIsIsNotEnoughMemoryAndTheDocumentStays) {
  TempDirectory dir;
  const std::string small = dir.write("SMALL.TXT", "small\r\n");
  const std::string big = dir.path() + "/BIG.TXT";
  writeSparse(big, 4 * Megabyte);
  Document document;
  ASSERT_EQ(load(document, small), Ok);

  LoadWatch watch;
  // The watch states the free memory in place of the system's figure, so a small file can play the
  // large one. 4 MB is the file's own size and leaves nothing for its lines; 8 MB is enough.
  watch.memoryAvailable = 4 * Megabyte;
  EXPECT_EQ(load(document, big, watch), NotEnoughMemory);
  // A refused load must leave the document that was open before.
  EXPECT_EQ(document.path, small);
  watch.memoryAvailable = 8 * Megabyte;
  EXPECT_EQ(load(document, big, watch), Ok) << "room for the file and its lines";
}

TEST(LargeDocumentRefusal, ASparseFileTwiceTheFreeMemoryIsRefusedWithoutReadingIt) {
  const auto memory = platform::availableMemoryBytes();
  if (!memory) GTEST_SKIP() << "the system does not tell its free memory";
  TempDirectory dir;
  const std::string big = dir.path() + "/BIG.TXT";
  // Sparse, so the file can be twice the free memory without filling the disk.
  writeSparse(big, 2 * *memory);
  const auto peak = measureInChild([&] {
    // Should the refusal ever go, the address-space limit keeps the test from taking the whole
    // machine's memory: the load then fails its allocation instead.
    const rlimit cap{static_cast<rlim_t>(*memory / 4), static_cast<rlim_t>(*memory / 4)};
    ::setrlimit(RLIMIT_AS, &cap);
    Document document;
    return load(document, big) == NotEnoughMemory;
  }, ChildSeconds);
  ASSERT_TRUE(peak.finished) << peak.failure;
  EXPECT_TRUE(peak.succeeded);
  // Far below the file's size on a machine with normal memory: the refusal has to come before the
  // content is read in.
  EXPECT_LT(peak.growthBytes, 64 * Megabyte);
}

class StoppedStep : public ViewerTest {};

TEST_F(StoppedStep, EscDuringALongLoadStopsItShowingPleaseWaitAndKeepsThePage) {
  writeDocument("START.TXT", "Start page\n<BIG.TXT>\n");
  writeSparse(dir.path() + "/BIG.TXT", 64 * Megabyte);
  start();
  // Kept to compare after the stop, when Please Wait must have given way to the old status row.
  const std::string statusRow = row(24);
  // Typed before the link is followed, so the Esc is already waiting when the load first asks for
  // keys.
  terminal.typeAhead(key::Escape);
  followLink(viewer);

  EXPECT_EQ(viewer.currentDocument.path, "START.TXT");
  EXPECT_TRUE(viewer.history.empty());
  EXPECT_EQ(terminal.beeps(), 0) << "a stop is no failure";
  EXPECT_FALSE(terminal.keyReady()) << "the Esc was taken by the load";
  ASSERT_FALSE(terminal.displaysAtKeys().empty());
  // The last display recorded at a key is the one that stood when the load took the Esc.
  EXPECT_NE(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 24).find("Please Wait"), std::string::npos);
  EXPECT_EQ(row(24), statusRow);
  EXPECT_EQ(row(0).substr(0, 10), "Start page");

  // No key is waiting now, so the same link loads to its end. This also shows that the stop left
  // the page and its current link usable.
  followLink(viewer);
  EXPECT_EQ(viewer.currentDocument.path, "BIG.TXT") << "left alone, the load ends";
}

class StartOfALargeText : public ViewerTest {
 protected:
  // Starts on a text of more than the megabytes a load reads before it asks for keys, with a key
  // typed ahead: the load takes it, and the display then is what showed while the text loaded.
  void startOn(const std::string& firstLines) {
    std::string text = firstLines;
    while (text.size() < 24 * Megabyte) text += "a line of the rest of it, <NEXT.TXT>\r\n";
    // Written through dir as it stands, with the CR LF already in the text.
    dir.write("BIG.TXT", text);
    terminal.typeAhead('x');
    start("BIG.TXT");
    ASSERT_EQ(viewer.currentDocument.path, "BIG.TXT");
    ASSERT_FALSE(terminal.displaysAtKeys().empty()) << "the load asked for keys";
  }
  // Display 0 is the one at the first key taken, which is the load's own asking.
  std::string rowWhileLoading(int r) const { return terminal.rowTextAtKey(0, r); }
};

TEST_F(StartOfALargeText, ItsFirstPageShowsWhileTheRestLoadsWithPleaseWaitForTheStatusRow) {
  startOn("The first line, with a <LINK.TXT> on it\r\n\xC9\xCD\xCD\xBB CP437 box\r\n");
  // Rows 0 to 23 hold text and must not change when the load ends; row 24 is the status row and
  // does change.
  for (int r = 0; r < 24; ++r) EXPECT_EQ(rowWhileLoading(r), row(r)) << "row " << r;
  EXPECT_EQ(row(0).substr(0, 15), "The first line,");
  EXPECT_NE(rowWhileLoading(24).find("Please Wait"), std::string::npos);
  EXPECT_NE(row(24).find("Screen 1 of"), std::string::npos) << "the status row once the whole text is in";
  // "The first line, with a " is 23 characters, so the ten of <LINK.TXT> stand in columns 23 to
  // 32.
  EXPECT_EQ(highlighted(0), "23-32") << "the first link is the current one";
}

TEST_F(StartOfALargeText, AStartThatMightBeUtf8WaitsForTheWholeText) {
  // Valid UTF-8 at the start: a byte not UTF-8 further on would make the whole text CP437.
  startOn("caf\xC3\xA9 first line\r\n");
  EXPECT_EQ(rowWhileLoading(0).find("first line"), std::string::npos);
  EXPECT_NE(rowWhileLoading(24).find("Please Wait"), std::string::npos);
  // The two bytes C3 A9 are one letter in UTF-8, and its CP437 code is 82h, so the row holds one
  // byte for it.
  EXPECT_EQ(row(0).substr(0, 10), "caf\x82 first") << "a UTF-8 text, shown once the whole of it is in";
}

TEST(StoppedSearch, AStoppedSearchFindsNothingAndIsAskedEachPieceOfLines) {
  TempDirectory dir;
  // Three whole pieces and five lines over, all empty. Lines count from 0, so the needle added
  // after them is on the line numbered lines.
  const std::int32_t lines = 3 * SearchPieceLines + 5;
  const std::string path = dir.path() + "/DOC.TXT";
  writeRepeated(path, "\r\n", lines);
  { std::ofstream(path, std::ios::app | std::ios::binary) << "the needle\r\n"; }
  Document document;
  ASSERT_EQ(load(document, path), Ok);

  int asked = 0;
  // Counts how often the search asks and answers false, which lets it go on.
  const auto counted = [&asked] { return ++asked, false; };
  EXPECT_EQ(findTextForward(document, 0, "NEEDLE", 0, counted).line, lines);
  // The needle lies five lines into the fourth piece, so three pieces are passed before it is
  // found.
  EXPECT_EQ(asked, 3);
  asked = 0;
  EXPECT_EQ(findTextBackward(document, lines, "needle", 100, counted).line, lines);
  EXPECT_EQ(asked, 0) << "found on the first line searched";
  EXPECT_FALSE(findTextBackward(document, lines - 1, "needle", 100, counted).found());
  EXPECT_EQ(asked, 3);

  const auto stop = [] { return true; };
  // The needle is there, as the search above showed, but a stop at the first asking must come back
  // as not found.
  EXPECT_FALSE(findTextForward(document, 0, "needle", 0, stop).found());
  EXPECT_FALSE(findTextBackward(document, lines, "xyz", 0, stop).found());
}

}  // namespace
}  // namespace viewer

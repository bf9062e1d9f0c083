// The demo files byte by byte: DOS line ends, code page 437, the screen image, the trailing
// Ctrl-Z, the shapes of text the chapters promise to show, the key help, and the copy in the build
// tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/demo/demo_set.h"
#include "tests/support/temp_directory.h"
#include "viewer/core/links.h"

namespace demo_tests {
namespace {

// A cell takes two bytes, the second being its colour, so this is 2000 cells.
constexpr std::size_t ScreenImageBytes = 4000;

// Size alone decides. A text of exactly this length would drop out of the text checks, which is
// why a test below allows it for TITLE.SCR only.
bool isScreenImage(const DemoFile& file) { return file.bytes.size() == ScreenImageBytes; }

// The files that are not text: screen images and pictures.
bool isBinary(const DemoFile& file) { return isScreenImage(file) || isPictureName(file.relative); }

// Whether bytes are well-formed UTF-8 (so a file meant to be code page 437 was saved wrongly).
bool isUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t more = 0;
    // The high bits of the first byte tell how many bytes follow: 0xC3 & 0xE0 is 0xC0, so one more
    // is due. ASCII matches no branch and leaves more at 0.
    if ((c & 0xE0) == 0xC0) {
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
    } else if (c >= 0x80) {
      return false;
    }
    // A sequence cut off by the end of the file is refused before its missing bytes are read: a
    // lone 0xC3 gives 0 + 1 >= 1.
    if (i + more >= bytes.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

// The first byte of a line end that is not CR LF, or npos.
std::size_t firstBareLineEnd(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each half of the pair looks for the other, so "\r\n" passes both tests while "\r\r\n" is
    // reported at 0, its first CR.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return i;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return i;
  }
  return std::string::npos;
}

bool hasHighBytes(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

// Loads the shipped files once for the whole suite and shares them read-only between the tests.
// Pointers from find lead into that vector and last until TearDownTestSuite; names must match
// exactly, case included.
class DemoFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { files_ = new std::vector<DemoFile>(shippedFiles()); }
  static void TearDownTestSuite() {
    delete files_;
    files_ = nullptr;
  }
  static const std::vector<DemoFile>& files() { return *files_; }
  static const DemoFile* find(const std::string& relative) {
    for (const DemoFile& f : files()) {
      if (f.relative == relative) return &f;
    }
    return nullptr;
  }
  // Every text document, opened by the reader's loader.
  static std::vector<std::pair<std::string, viewer::Document>> textDocuments() {
    std::vector<std::pair<std::string, viewer::Document>> documents;
    for (const DemoFile& f : files()) {
      if (isDocumentName(f.relative) && !isScreenImage(f)) {
        documents.emplace_back(f.relative, openFile(f.path));
      }
    }
    return documents;
  }

 private:
  static std::vector<DemoFile>* files_;
};
std::vector<DemoFile>* DemoFiles::files_ = nullptr;

// Loops over an empty set would pass without checking anything, so some files are required by
// name.
TEST_F(DemoFiles, TheSetIsThere) {
  ASSERT_NE(find("START.TXT"), nullptr);
  ASSERT_NE(find("HELP.TXT"), nullptr);
  ASSERT_NE(find("TITLE.SCR"), nullptr);
  ASSERT_NE(find("CHA/CHAPTERS.TXT"), nullptr);
  ASSERT_NE(find("books/history/START.TXT"), nullptr);
}

TEST_F(DemoFiles, EveryTextFileHasDosLineEndsAndAtMostATrailingCtrlZ) {
  for (const DemoFile& f : files()) {
    if (isBinary(f)) continue;
    std::string text = f.bytes;
    // Only one is taken off, so a file ending in two still fails the next check.
    if (!text.empty() && text.back() == '\x1a') text.pop_back();
    EXPECT_EQ(text.find('\x1a'), std::string::npos) << f.relative << ": a Ctrl-Z before the end";
    EXPECT_EQ(firstBareLineEnd(text), std::string::npos) << f.relative << ": a line end not CR LF";
    // The size test comes first because size() - 2 would wrap around on a shorter text. An empty
    // file fails here too.
    EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
        << f.relative << ": the last line has no line end";
  }
}

TEST_F(DemoFiles, AccentsAndFramesAreCodePage437NotUtf8) {
  int withHighBytes = 0;
  for (const DemoFile& f : files()) {
    // Pure ASCII is skipped because it is valid UTF-8 as well and would fail without being wrong.
    if (isBinary(f) || !hasHighBytes(f.bytes)) continue;
    ++withHighBytes;
    EXPECT_FALSE(isUtf8(f.bytes)) << f.relative << " reads as UTF-8";
  }
  EXPECT_GT(withHighBytes, 0) << "no document shows a frame or an accent";
}

TEST_F(DemoFiles, OnlyTheTitleScreenIsExactly4000BytesAndItHoldsLinks) {
  for (const DemoFile& f : files()) {
    if (f.relative == "TITLE.SCR") continue;
    EXPECT_NE(f.bytes.size(), ScreenImageBytes) << f.relative << " would be shown as a screen image";
  }
  const DemoFile* title = find("TITLE.SCR");
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->bytes.size(), ScreenImageBytes);
  const viewer::Document screen = openFile(title->path);
  ASSERT_EQ(screen.kind, viewer::DocKind::Screen);
  std::vector<std::string> links;
  for (std::int32_t row = 0; row <= screen.last(); ++row) {
    // Rows are read from top to bottom, so the expected list also fixes the order of the links on
    // the screen.
    for (const std::string& link : linksOfLine(screen, row)) links.push_back(link);
  }
  EXPECT_EQ(links, (std::vector<std::string>{"START.TXT", "HELP.TXT", "MOVING.TXT"}));
  // Bit 7 of a colour is the blink that marks the current link; a cell that has it already would
  // blink all the time.
  for (std::size_t i = 1; i < ScreenImageBytes; i += 2) {
    ASSERT_EQ(static_cast<unsigned char>(title->bytes[i]) & 0x80, 0) << "cell " << i / 2 << " blinks";
  }
}

TEST_F(DemoFiles, FilesEndingInCtrlZReadTheSameWithoutIt) {
  testing_support::TempDirectory scratch;
  int withCtrlZ = 0;
  for (const DemoFile& f : files()) {
    if (isBinary(f) || f.bytes.empty() || f.bytes.back() != '\x1a') continue;
    ++withCtrlZ;
    const std::string plain = scratch.write("PLAIN.TXT", f.bytes.substr(0, f.bytes.size() - 1));
    const viewer::Document with = openFile(f.path);
    const viewer::Document without = openFile(plain);
    // The counts must agree before the loop, which uses one index for both documents.
    ASSERT_EQ(with.lines.count(), without.lines.count()) << f.relative;
    for (std::int32_t i = 0; i <= with.last(); ++i) {
      EXPECT_EQ(with.line(i).text, without.line(i).text) << f.relative << " line " << i;
    }
  }
  EXPECT_GE(withCtrlZ, 2) << "the set should show files that end in Ctrl-Z";
}

// What the chapters say they show: a long document, a line cut at the right edge, a wrapped
// paragraph, tabs, and two links on one line.
TEST_F(DemoFiles, TheShapesOfTextThatTheChaptersShow) {
  std::int32_t longest = 0;
  std::string cut, wrapped, twoLinks;
  for (const auto& [name, document] : textDocuments()) {
    longest = std::max(longest, document.lines.count());
    for (std::int32_t i = 0; i <= document.last(); ++i) {
      const viewer::TextLine line = document.line(i);
      const std::string text = lineText(document, i);
      // A line that stores no bytes beyond its text has no line end, so wrapping broke it. The
      // last line is excluded, as it may simply end with the file.
      const bool noLineEnd = line.stored == line.length && i < document.last();
      // A full 80 columns without a space left the wrapping no better place to break, whereas the
      // paragraph looked for next breaks after a space.
      if (noLineEnd && line.length == 80 && text.find(' ') == std::string::npos) cut = name;
      if (noLineEnd && !text.empty() && text.back() == ' ') wrapped = name;
      if (linksOfLine(document, i).size() >= 2) twoLinks = name;
    }
  }
  EXPECT_GT(longest, 3 * viewer::PageLines) << "no document is longer than three screens";
  EXPECT_FALSE(cut.empty()) << "no line wider than 80 columns without a space";
  EXPECT_FALSE(wrapped.empty()) << "no long line wrapped after a space";
  EXPECT_FALSE(twoLinks.empty()) << "no two links on one line";

  int withTabs = 0;
  for (const DemoFile& f : files()) withTabs += f.bytes.find('\t') != std::string::npos;
  EXPECT_GT(withTabs, 0);
}

// A link that the wrapping of a long line cuts in two stops being a link without a word.
TEST_F(DemoFiles, NoLinkIsCutInTwoByWrapping) {
  const viewer::Delimiters delimiters;
  for (const auto& [name, document] : textDocuments()) {
    std::size_t shown = 0;
    for (std::int32_t i = 0; i <= document.last(); ++i) shown += linksOfLine(document, i).size();

    const DemoFile* file = find(name);
    // Text from the first Ctrl-Z on is left out of the count. Without one, find gives npos and
    // substr keeps the whole file.
    std::string bytes = file->bytes.substr(0, file->bytes.find('\x1a'));
    std::size_t written = 0;
    std::istringstream lines(bytes);
    // These are the lines as written in the file, before any wrapping, so a link that wrapping
    // would cut is still whole here.
    for (std::string line; std::getline(lines, line);) {
      for (int from = 0;;) {
        const viewer::Span span =
            viewer::findLinkForward(line, from, static_cast<int>(line.size()), delimiters);
        if (!span.found()) break;
        ++written;
        // Going on past the link just found counts each one once and lets the loop end.
        from = span.end + 1;
      }
    }
    // A link cut in two is counted in written but not in shown, so the totals differ.
    EXPECT_EQ(shown, written) << name;
  }
}

TEST_F(DemoFiles, TheKeyHelpNamesEveryKey) {
  const DemoFile* help = find("HELP.TXT");
  ASSERT_NE(help, nullptr);
  const viewer::Document document = openFile(help->path);
  // The key column: after two spaces, the keys up to the next two spaces, split at ", ".
  std::set<std::string> named;
  for (std::int32_t i = 0; i <= document.last(); ++i) {
    const std::string text = lineText(document, i);
    if (text.rfind("  ", 0) != 0 || text.size() < 3 || text[2] == ' ') continue;
    // For "  Esc, Left  back" the next double space is at 11, so 9 characters are taken: "Esc,
    // Left". If there is none, the count is huge and substr stops at the end of the line.
    const std::string keys = text.substr(2, text.find("  ", 2) - 2);
    for (std::size_t from = 0; from <= keys.size();) {
      // The min turns a missing comma into the end of the keys. In "Esc, Left" the comma is at 3
      // and from moves to 5; the next round ends at 9 and moves from to 11, which stops the loop.
      const std::size_t comma = std::min(keys.find(", ", from), keys.size());
      named.insert(keys.substr(from, comma - from));
      from = comma + 2;
    }
  }
  for (const char* key : {"Enter", "Right", "Esc", "Left", "F1", "Ctrl+Home", "Up", "Down", "+", "-",
                          "Home", "End", "PgUp", "PgDn", "F", "B", "L", "G", "W", "F2", "F5", "F6",
                          "M", "P", "V", "E", "D", "C", "Q", "X", "Alt+X", "Ctrl+E", "Ctrl+X",
                          "Ctrl+S", "Ctrl+D", "Ctrl+R", "Ctrl+C", "Ctrl+J", "Ctrl+L"}) {
    // The check goes one way: further names in the help's key column do not fail it.
    EXPECT_TRUE(named.count(key)) << "HELP.TXT does not name " << key;
  }
}

TEST_F(DemoFiles, TheBuildTreeHoldsAnExactCopyOfEveryFile) {
  for (const DemoFile& f : files()) {
    std::ifstream in(std::filesystem::path(buildRoot()) / f.relative, std::ios::binary);
    ASSERT_TRUE(in) << f.relative << " is not in " << buildRoot();
    std::ostringstream copy;
    copy << in.rdbuf();
    // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not the contents
    // of both copies.
    EXPECT_TRUE(copy.str() == f.bytes) << f.relative << " differs from its copy";
  }
  // The scripts must stay out of the build tree's copy.
  for (const char* generator : {"make_screen.py", "make_pictures.py"}) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(buildRoot()) / generator)) << generator;
  }
}

}  // namespace
}  // namespace demo_tests

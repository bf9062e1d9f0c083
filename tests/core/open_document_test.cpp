/*
 * Checks how files and raw bytes become the lines of a Document: what openDocument returns and
 * leaves behind, how it looks a name up, and what the helpers linesOfTextStart, fallbackPath and
 * pathTail give. The tests on files write their input into a fresh TempDirectory, open it through
 * the handle made by in(), and compare message, kind, path and lines with the bytes written. Where
 * the expected lines are too intricate to spell out, a second route supplies them: a LineReader
 * fed from memory, or the whole text opened as a file by firstLinesOf.
 */
#include "viewer/core/open_document.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <fstream>
#include <vector>

#include "tests/support/temp_directory.h"
#include "viewer/core/line_reader.h"
#include "viewer/core/text_search.h"

namespace viewer {
namespace {

using testing_support::TempDirectory;

// The directory must exist, since the result of open is dereferenced at once.
platform::DirectoryHandle in(const TempDirectory& dir) { return *platform::DirectoryHandle::open(dir.path()); }

// Builds 25 rows of 80 cells, two bytes to a cell: the character at the even offset, its attribute
// at the odd one. Cells left alone keep character 00h.
std::string screenImageBytes() {
  std::string bytes(4000, '\0');
  for (int cell = 0; cell < 2000; ++cell) bytes[2 * cell + 1] = 0x1E;
  const std::string title = "Hello <START.TXT>";
  // Row 2, column 5: the first character lands at byte 2 * 165 = 330, and the 17 characters fill
  // columns 5 to 21.
  for (std::size_t i = 0; i < title.size(); ++i) bytes[2 * (80 * 2 + 5 + i)] = title[i];
  bytes[2 * (80 * 3 + 0)] = 'A';
  bytes[2 * (80 * 3 + 1)] = '\xFF';
  bytes[2 * (80 * 3 + 2)] = '\0';
  bytes[2 * (80 * 3 + 3)] = 'B';
  return bytes;
}

TEST(OpenDocument, TextFileBecomesTextLines) {
  TempDirectory dir;
  dir.write("A.TXT", "one\r\ntwo\r\n");
  Document d;
  ASSERT_EQ(openDocument(d, in(dir), "A.TXT", DocKind::Text), Ok);
  EXPECT_EQ(d.kind, DocKind::Text);
  EXPECT_EQ(d.path, "A.TXT");
  ASSERT_EQ(d.lines.count(), 2);
  // A line's text keeps its CR LF, so comparisons here must include it.
  EXPECT_EQ(d.line(1).text, "two\r\n");
}

TEST(OpenDocument, AnyFileOfExactly4000BytesIsAScreenImage) {
  TempDirectory dir;
  dir.write("PICTURE.DAT", screenImageBytes());
  Document d;
  // Text is asked for, yet the size of 4000 bytes decides and the kind comes back as Screen.
  ASSERT_EQ(openDocument(d, in(dir), "PICTURE.DAT", DocKind::Text), Ok);
  EXPECT_EQ(d.kind, DocKind::Screen);
  ASSERT_EQ(d.lines.count(), 25);
  // The length leaves out the line end: a row of nothing but 00h cells has length 0 while its text
  // is still CR LF.
  EXPECT_EQ(d.line(0).length, 0);
  EXPECT_EQ(d.line(0).text, "\r\n");
  // The five empty cells before the title stay as spaces, while the empty cells after it are
  // dropped.
  EXPECT_EQ(d.line(2).text, "     Hello <START.TXT>\r\n");
  // 00h and FFh inside a row read as spaces.
  EXPECT_EQ(d.line(3).text, "A  B\r\n");
  EXPECT_EQ(d.loadedImage.attribute(0, 0), 0x1E);
}

TEST(OpenDocument, FailuresLeaveTheDocumentAsItWas) {
  TempDirectory dir;
  dir.write("GOOD.TXT", "kept\r\n");
  dir.write("EMPTY.TXT", "");
  // A Ctrl-Z at the very start ends the text before its first line, so this file counts as empty
  // although it has bytes.
  dir.write("EOF.TXT", "\x1A rest");
  dir.makeDirectory("FOLDER.TXT");
  Document d;
  ASSERT_EQ(openDocument(d, in(dir), "GOOD.TXT", DocKind::Text), Ok);
  struct Failure {
    const char* name;
    MessageId id;
  };
  for (const Failure& f : {Failure{"MISSING.TXT", FileNotFound}, Failure{"EMPTY.TXT", EmptyFile},
                           Failure{"EOF.TXT", EmptyFile}, Failure{"FOLDER.TXT", FileNotFound},
                           Failure{"", FileNotFound}}) {
    // The same document goes through all the failures in turn, so whatever one of them damaged
    // would also show in the checks after it.
    EXPECT_EQ(openDocument(d, in(dir), f.name, DocKind::Text), f.id) << f.name;
    EXPECT_EQ(d.path, "GOOD.TXT");
    ASSERT_EQ(d.lines.count(), 1);
    EXPECT_EQ(d.line(0).text, "kept\r\n");
  }
}

TEST(OpenDocument, UnreadableFileIsNotFound) {
  TempDirectory dir;
  dir.write("SECRET.TXT", "x\r\n");
  // Root passes over the permission bits, so the open below would succeed and the test would fail
  // for no fault of openDocument.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::filesystem::permissions(dir.path() + "/SECRET.TXT", std::filesystem::perms::none);
  Document d;
  EXPECT_EQ(openDocument(d, in(dir), "SECRET.TXT", DocKind::Text), FileNotFound);
}

TEST(OpenDocument, ANamedPipeIsNotADocumentAndDoesNotHang) {
  TempDirectory dir;
  // Opening a pipe for reading normally blocks until a writer comes, and none ever does here. The
  // mode lets the owner read it, so the refusal can't come from permissions.
  ASSERT_EQ(::mkfifo((dir.path() + "/PIPE.TXT").c_str(), 0600), 0);
  Document d;
  EXPECT_EQ(openDocument(d, in(dir), "PIPE.TXT", DocKind::Text), FileNotFound);
}

TEST(OpenDocument, AFileRewrittenOrCutShortWhileShownLeavesTheDocumentAsItWasRead) {
  TempDirectory dir;
  // Large enough to be held in the store's large blocks.
  constexpr int Lines = 150000;
  std::string text;
  // Each line stays well under 80 columns, so none is wrapped and the count equals Lines. The
  // whole text comes to about 5 MB.
  for (int i = 0; i < Lines; ++i) text += "line " + std::to_string(i) + " of a <LINK" + std::to_string(i) + ".TXT>\r\n";
  dir.write("BIG.TXT", text);
  Document d;
  ASSERT_EQ(openDocument(d, in(dir), "BIG.TXT", DocKind::Text), Ok);
  ASSERT_EQ(d.lines.count(), Lines);

  // An author regenerates the file in place with other lines, then cuts it to nothing.
  std::string other;
  for (int i = 0; i < 9000; ++i) other += std::to_string(i) + " new text without links\n";
  {
    // Truncating writes into the same file instead of putting a new one in its place, so a
    // document still reading from the file would see the change. The inner scope closes the
    // stream, and so flushes it, before the lines are checked.
    std::ofstream rewrite(dir.path() + "/BIG.TXT", std::ios::binary | std::ios::trunc);
    rewrite << other;
  }
  for (const int i : {0, Lines / 2, Lines - 1}) {
    EXPECT_EQ(d.line(i).text, "line " + std::to_string(i) + " of a <LINK" + std::to_string(i) + ".TXT>\r\n");
  }
  // The search goes over the lines held by the document, so a hit would mean that the new bytes
  // had found their way in.
  EXPECT_EQ(findTextForward(d, 0, "new text", 0).line, NoLine);
  // If the lines were still views into a mapping of the file, touching a page past its new end
  // would crash the process.
  std::filesystem::resize_file(dir.path() + "/BIG.TXT", 0);
  EXPECT_EQ(d.line(4000).text, "line 4000 of a <LINK4000.TXT>\r\n");
}

TEST(OpenDocument, AWholeFileGivesTheLinesTheLineReaderGives) {
  TempDirectory dir;
  // Every length up to a few lines past a block's slack, with wraps, tabs, lone CRs and Ctrl-Z.
  const std::string pattern =
      "a short line\r\nword " + std::string(90, 'w') + " tail\r\n\tTabbed\tline\rlone\n" +
      std::string(79, 'x') + " y\r\n\x1a";
  // The sizes cut the pattern after each of its bytes, such as between CR and LF or within the
  // wrapped words. Past one pattern's length, the Ctrl-Z on an empty line has ended the text, and
  // the bytes after it must add no lines.
  for (std::size_t size = 1; size <= pattern.size() * 2; ++size) {
    std::string bytes;
    while (bytes.size() < size) bytes += pattern;
    bytes.resize(size);
    if (bytes.size() == 4000) continue;
    dir.write("T.TXT", bytes);
    Document d;
    const MessageId id = openDocument(d, in(dir), "T.TXT", DocKind::Text);

    std::size_t at = 0;
    // Hands out the bytes from where the last call stopped; a return of 0 tells the reader that
    // the text is over.
    LineReader reader([&](std::span<char> buffer) {
      const std::size_t n = std::min(buffer.size(), bytes.size() - at);
      std::copy_n(bytes.data() + at, n, buffer.data());
      at += n;
      return static_cast<std::ptrdiff_t>(n);
    });
    std::vector<std::string> expected;
    std::string_view line;
    while (reader.next(line)) expected.emplace_back(line);
    if (expected.empty()) {
      EXPECT_EQ(id, EmptyFile) << size;
      continue;
    }
    ASSERT_EQ(id, Ok) << size;
    ASSERT_EQ(d.lines.count(), static_cast<std::int32_t>(expected.size())) << size;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(d.line(static_cast<std::int32_t>(i)).text, expected[i]) << size << " line " << i;
    }
  }
}

// The first lines of a text, as the whole text gives them.
std::vector<std::string> firstLinesOf(const std::string& bytes, std::size_t count) {
  TempDirectory dir;
  dir.write("WHOLE.TXT", bytes);
  Document whole;
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_EQ(openDocument(whole, in(dir), "WHOLE.TXT", DocKind::Text), Ok);
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < whole.lines.count() && lines.size() < count; ++i) lines.emplace_back(whole.line(i).text);
  return lines;
}

// The start may be shown early only if nothing after it can change its lines. Plain ASCII reads
// the same in both encodings, and a byte sequence that is not UTF-8 settles on CP437. Valid UTF-8
// settles nothing, as a later CP437 byte would turn the whole text into CP437.
TEST(TextStart, ItsLinesAreTheWholeTextsWhenTheStartTellsHowItComesOut) {
  const std::string box = "\xC9\xCD\xCD\xBB box\r\n\xBA\t\xBA\r\n";  // CP437: not UTF-8
  const std::string utf8 = "caf\xC3\xA9\r\n";
  const std::string plain = "plain\tline " + std::string(90, 'w') + " end\r\n";
  const struct {
    const char* name;
    std::string start;  // the bytes read first
    std::string rest;   // the text after them
    bool shown;
  } cases[] = {
      {"ASCII, UTF-8 later", plain + plain, utf8 + "more\r\n", true},
      {"ASCII, CP437 later", plain + plain, box, true},
      {"CP437 from the start", box + plain + utf8, plain, true},
      {"UTF-8 at the start might be either", utf8 + plain, box, false},
      {"no line end", std::string(300, 'n'), "\r\n", false},
  };
  for (const auto& c : cases) {
    const std::optional<LineStore> lines = linesOfTextStart(c.start);
    ASSERT_EQ(lines.has_value(), c.shown) << c.name;
    if (!lines) continue;
    // Only as many lines are fetched as the start gave, since the whole text goes on past them.
    const std::vector<std::string> whole = firstLinesOf(c.start + c.rest, static_cast<std::size_t>(lines->count()));
    ASSERT_EQ(static_cast<std::size_t>(lines->count()), whole.size()) << c.name;
    for (std::int32_t i = 0; i < lines->count(); ++i) EXPECT_EQ(lines->line(i).text, whole[static_cast<std::size_t>(i)]) << c.name << " line " << i;
  }

  // A line cut off by the end of the bytes read is left out, and so is all past the first 64 KB.
  const std::optional<LineStore> cut = linesOfTextStart("one\r\ntwo\r\nthr");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->count(), 2);
  std::string long_start;
  while (long_start.size() < 200'000) long_start += "a line of text\r\n";
  const std::optional<LineStore> most = linesOfTextStart(long_start);
  ASSERT_TRUE(most);
  // Each line is 16 bytes, so 65536 / 16 = 4096 of the 12500 lines are given.
  EXPECT_EQ(most->count(), 65536 / 16);
}

TEST(TextStart, ALargeTextsFirstBytesAreHandedOverOnceAsTheyAreRead) {
  TempDirectory dir;
  std::string bytes;
  while (bytes.size() < 5 * MinimumLoadPiece) bytes += "line " + std::to_string(bytes.size()) + "\r\n";
  dir.write("BIG.TXT", bytes);
  // Exactly one MinimumLoadPiece, which must load without a call to textStart.
  dir.write("SMALL.TXT", bytes.substr(0, MinimumLoadPiece));
  std::vector<std::string> starts;
  const auto caller = std::this_thread::get_id();
  bool elsewhere = false;
  LoadWatch watch;
  watch.textStart = [&](std::string_view start) {
    // Copied, so that it can be compared with the file's bytes once the load is over.
    starts.emplace_back(start);
    // Stays true once set, so a single call from another thread is enough to fail the check.
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
  };
  Document d;
  ASSERT_EQ(openDocument(d, in(dir), "BIG.TXT", DocKind::Text, {}, watch), Ok);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_FALSE(elsewhere);
  EXPECT_GE(starts[0].size(), 65536u);
  EXPECT_EQ(starts[0], bytes.substr(0, starts[0].size()));
  ASSERT_EQ(openDocument(d, in(dir), "SMALL.TXT", DocKind::Text, {}, watch), Ok);
  EXPECT_EQ(starts.size(), 1u) << "a small text loads too fast to be shown in two steps";
}

TEST(OpenDocument, DosNamesFindFilesWhateverTheirCase) {
  TempDirectory dir;
  dir.write("books/history/chapter2.txt", "found\r\n");
  Document d;
  ASSERT_EQ(openDocument(d, in(dir), "BOOKS\\HISTORY\\CHAPTER2.TXT", DocKind::Text), Ok);
  EXPECT_EQ(d.line(0).text, "found\r\n");
  // The path keeps the spelling that was asked for, not the one on disk.
  EXPECT_EQ(d.path, "BOOKS\\HISTORY\\CHAPTER2.TXT");
}

TEST(OpenDocument, MissingNameIsLookedForInItsThreeLetterFolder) {
  TempDirectory dir;
  dir.write("CHA/CHAPTER.TXT", "in the folder\r\n");
  Document d;
  ASSERT_EQ(openDocument(d, in(dir), "CHAPTER.TXT", DocKind::Text), Ok);
  // Here the path does change: it names the place where the file was found.
  EXPECT_EQ(d.path, "CHA/CHAPTER.TXT");
}

TEST(FallbackPath, OnlyPlainNamesOfThreeLettersOrMoreHaveOne) {
  struct Case {
    const char* name;
    const char* expected;  // nullptr for none
  };
  // The folder is the first three characters of the name, which must come before the dot: ".TXT"
  // has four characters but none there. A separator or a drive colon rules the fallback out.
  for (const Case& c : {Case{"CHAPTER.TXT", "CHA/CHAPTER.TXT"}, Case{"ABC", "ABC/ABC"},
                        Case{"AB.TXT", nullptr}, Case{"SUB\\CHAPTER.TXT", nullptr},
                        Case{"SUB/CHAPTER.TXT", nullptr}, Case{"C:CHAPTER.TXT", nullptr},
                        Case{".TXT", nullptr}}) {
    std::string out;
    const bool made = fallbackPath(c.name, out);
    EXPECT_EQ(made, c.expected != nullptr) << c.name;
    if (c.expected) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

// Backslash, slash and colon each end a component, and an empty path gives a placeholder instead
// of an empty string.
TEST(PathTail, IsTheLastComponent) {
  EXPECT_EQ(pathTail("C:\\DOCS\\A.TXT"), "A.TXT");
  EXPECT_EQ(pathTail("C:A.TXT"), "A.TXT");
  EXPECT_EQ(pathTail("/home/ann/B.TXT"), "B.TXT");
  EXPECT_EQ(pathTail("PLAIN.TXT"), "PLAIN.TXT");
  EXPECT_EQ(pathTail(""), "[NULL]");
}

}  // namespace
}  // namespace viewer

// The dump of a document: the lines the reader shows, page for page, in UTF-8; a UTF-8 document as
// it was written; the links numbered and listed.
#include "viewer/core/document_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/terminal/transliteration.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/shown_line.h"
#include "viewer/core/text_encoding.h"

namespace viewer {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the very end adds no empty line, but blank lines in between are kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(std::string text) {
  // For a text that is empty or all spaces the search gives npos, and npos + 1 wraps to 0, so
  // everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The CP437 bytes shown for a line of UTF-8, as their glyphs: what the reader shows for it.
std::string transliterated(const std::string& utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character c = decodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data() + at), utf8.size() - at);
    // A size that is not positive still moves on by one byte, or the loop would never end.
    const std::size_t size = c.size > 0 ? static_cast<std::size_t>(c.size) : 1;
    if (c.size == 1) {
      bytes += static_cast<char>(c.code);
    } else {
      bytes += platform::cp437ForUnicode(c.code);
    }
    at += size;
  }
  return bytes;
}

class DumpTest : public testing_support::ViewerTest {
 protected:
  std::string dump(const std::string& name, DumpOptions options = {}) {
    const auto here = platform::DirectoryHandle::open(dir.path());
    std::string out;
    // The text may arrive in several pieces, so they are joined in order. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(dumpDocument(*here, name, options, [&out](std::string_view text) { out += text; }), Ok);
    return out;
  }

  // Starts the reader on name and compares every page it shows with the dump, PgDn by PgDn.
  // utf8: the dump holds the characters as written, which the reader shows by their stand-ins.
  void expectDumpShowsTheReadersPages(const std::string& name, bool utf8 = false) {
    const std::vector<std::string> lines = splitLines(dump(name));
    start(name);
    ASSERT_FALSE(lines.empty());
    for (std::size_t first = 0; first < lines.size(); first += PageLines) {
      // start has already shown the first page, so PgDn is pressed only before the later ones.
      if (first > 0) press("PgDn");
      for (std::size_t row = 0; row < static_cast<std::size_t>(PageLines); ++row) {
        ShownLine shown;
        // The screen row holds CP437 bytes and the dump UTF-8. Turning the row into its glyphs
        // brings both to the same form.
        showCp437(trimmedRow(static_cast<int>(row)), shown);
        // Rows after the last line of the dump must be blank, which catches a reader that shows
        // more lines than were dumped.
        std::string expected = first + row < lines.size() ? lines[first + row] : "";
        if (utf8) {
          ShownLine again;
          showCp437(transliterated(expected), again);
          expected = again.text;
        }
        ASSERT_EQ(shown.text, trimmed(expected)) << name << " line " << first + row;
      }
    }
    EXPECT_EQ(terminal.beeps(), 0);
  }

  std::string copyLicense(const std::string& license, const std::string& name, bool crlf) {
    std::ifstream in("/usr/share/common-licenses/" + license, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function. A missing
    // file would give an empty text, so the callers check that it exists first.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (crlf) text = testing_support::dosText(text);
    dir.write(name, text);
    return text;
  }
};

TEST_F(DumpTest, LicenseTextsDumpAsTheReaderShowsThemPageByPage) {
  // Long lines that wrap, tabs, and a CR LF copy.
  for (const char* license : {"GPL-3", "Artistic", "Apache-2.0", "GFDL-1.3"}) {
    // The skip leaves the whole test, so nothing is compared unless all four texts are installed.
    if (!std::filesystem::exists(std::string("/usr/share/common-licenses/") + license)) GTEST_SKIP() << "no " << license;
  }
  for (const auto& [license, crlf] : {std::pair{"GPL-3", false}, std::pair{"GPL-3", true}, std::pair{"Artistic", false},
                                      std::pair{"Apache-2.0", true}, std::pair{"GFDL-1.3", false}}) {
    // The extension keeps the two copies of GPL-3 apart: GPL-3.TXT and GPL-3.DOS.
    const std::string name = std::string(license) + (crlf ? ".DOS" : ".TXT");
    copyLicense(license, name, crlf);
    expectDumpShowsTheReadersPages(name);
  }
}

TEST_F(DumpTest, AUtf8LicenseDumpsAsWrittenAndPagesAsShown) {
  if (!std::filesystem::exists("/usr/share/common-licenses/GPL-3")) GTEST_SKIP() << "no GPL-3";
  std::string text = copyLicense("GPL-3", "GPL3.TXT", true);
  // Typeset punctuation, as a modern author writes it.
  for (std::size_t at = 0; (at = text.find('"', at)) != std::string::npos;) text.replace(at, 1, "\xE2\x80\x9C");
  // The bytes put in are all above 0x7F, so the search can go on from the same place without
  // finding its own output.
  for (std::size_t at = 0; (at = text.find("--", at)) != std::string::npos;) text.replace(at, 2, "\xE2\x80\x94");
  for (std::size_t at = 0; (at = text.find('\'', at)) != std::string::npos;) text.replace(at, 1, "\xE2\x80\x99");
  dir.write("GPL3U.TXT", text);
  expectDumpShowsTheReadersPages("GPL3U.TXT", true);
  EXPECT_EQ(viewer.currentDocument.encoding, TextEncoding::Utf8);
  EXPECT_NE(dump("GPL3U.TXT").find("\xE2\x80\x9C" "Copyright\xE2\x80\x9C"), std::string::npos);
}

TEST_F(DumpTest, MadeUpTextsDumpAsTheReaderShowsThem) {
  std::string wide = "Box: \xC9\xCD\xBB \x01\x02 tab\there\tand a long line of words that goes on past the";
  wide += " eightieth column and wraps at a space\n";
  // 200 characters without a space force a break inside a word. The 0x1A byte stands once within a
  // line and once at the end, and the dump has to treat both as the reader does.
  writeDocument("CP437.TXT", wide + std::string(200, 'x') + "\nend\x1A more\n\x1A");
  expectDumpShowsTheReadersPages("CP437.TXT");
  // Five plain characters and two glyphs of three bytes each make the 11 bytes.
  EXPECT_EQ(dump("CP437.TXT").substr(0, 11), "Box: \xE2\x95\x94\xE2\x95\x90");
}

TEST_F(DumpTest, AUtf8DocumentDumpsAsWrittenCutWhereTheReaderCutsIt) {
  // A BOM, an e with a combining accent at a line's end, a tab after a wide character, and an
  // ellipsis whose stand-in is cut by the wrap of a line without spaces.
  const std::string file = "\xEF\xBB\xBF\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D e\xCC\x81\r\n"
                           "\xC3\xA9\tx\r\n" +
                           std::string(78, 'a') + "\xE2\x80\xA6" "b\r\n"
                           "\xE2\x80\xAE\xC2\x9B" "end\r\n";
  dir.write("U.TXT", file);
  // The BOM is not written out. In the second line the accented letter is two bytes but one
  // column, so the tab adds seven spaces to reach column 8.
  EXPECT_EQ(dump("U.TXT"), "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D e\xCC\x81\n"
                           "\xC3\xA9       x\n" +
                           std::string(78, 'a') + "\xE2\x80\xA6\n"
                           "b\n"
                           // A direction override and a C1 control are shown as the reader shows them.
                           "?end\n");
  start("U.TXT");
  EXPECT_EQ(trimmedRow(0), "\"Caf\x82\" e");
  // The ellipsis stands for three dots from column 78: two fit in columns 78 and 79, and the third
  // opens the next row before the b. The dump cannot split the character and keeps it whole on the
  // first line.
  EXPECT_EQ(trimmedRow(2), std::string(78, 'a') + "..");
  EXPECT_EQ(trimmedRow(3), ".b");
}

TEST_F(DumpTest, AScreenImageDumpsAsItsRows) {
  platform::ScreenImage image;
  for (int r = 0; r < 25; ++r) {
    // A cell is two bytes with the character first, so the even offsets are filled and the
    // attributes left alone.
    for (int c = 0; c < 80; ++c) image.bytes[static_cast<std::size_t>((r * 80 + c) * 2)] = ' ';
  }
  const auto put = [&image](int r, int c, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) image.bytes[(static_cast<std::size_t>(r * 80 + c) + i) * 2] = static_cast<std::uint8_t>(text[i]);
  };
  put(0, 0, "\xDA\xC4\xBF <A.TXT>");
  put(24, 70, "last\x03");
  dir.write("SCREEN.BIN", std::string_view(reinterpret_cast<const char*>(image.bytes.data()), image.bytes.size()));
  const std::vector<std::string> lines = splitLines(dump("SCREEN.BIN"));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 <A.TXT>");
  // Trailing blanks are cut, so an empty row is an empty line; row 24 below shows that leading
  // blanks stay.
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[24], std::string(70, ' ') + "last\xE2\x99\xA5");
  start("SCREEN.BIN");
  // All 25 rows are compared, because an image also covers the row where other documents have the
  // status line.
  for (int r = 0; r < 25; ++r) {
    ShownLine shown;
    showCp437(trimmedRow(r), shown);
    EXPECT_EQ(shown.text, lines[static_cast<std::size_t>(r)]) << "row " << r;
  }
}

TEST_F(DumpTest, LinksAreNumberedAndListed) {
  writeDocument("START.TXT", "See <CHAPTER2.TXT 2 5> and <  G   Caf\x82  > here.\n"
                             "<FLAG: read it>, a <b <c> d and <   > at last\n"
                             "no links\n");
  DumpOptions options;
  options.links = true;
  // A link runs from the first < to the next >, so the inner < belongs to the fourth one. In the
  // list leading spaces go and inner runs shrink to one, but trailing spaces stay. A blank link
  // still takes a number.
  EXPECT_EQ(dump("START.TXT", options),
            "See [1]<CHAPTER2.TXT 2 5> and [2]<  G   Caf\xC3\xA9  > here.\n"
            "[3]<FLAG: read it>, a [4]<b <c> d and [5]<   > at last\n"
            "no links\n"
            "\n"
            "References\n"
            "\n"
            "   1. CHAPTER2.TXT 2 5\n"
            "   2. G Caf\xC3\xA9  \n"
            "   3. FLAG: read it\n"
            "   4. b <c\n"
            "   5. (not a link that can be followed)\n");
  options.delimiters = {'|', '|'};
  EXPECT_EQ(dump("START.TXT", options).substr(0, 20), "See <CHAPTER2.TXT 2 ");
  writeDocument("PIPES.TXT", "|A.TXT| and |B.TXT|\n");
  // With the same character at both ends, the second bar closes the first link, so the word
  // between the two links is not taken as one.
  EXPECT_EQ(dump("PIPES.TXT", options), "[1]|A.TXT| and [2]|B.TXT|\n\nReferences\n\n   1. A.TXT\n   2. B.TXT\n");
}

TEST_F(DumpTest, LinksInAUtf8DocumentAreMarkedBesideTheirCharacters) {
  dir.write("U.TXT", "\xE2\x80\xA6<A.TXT \xE2\x80\x94x> \xC3\xA9<B>\n");
  DumpOptions options;
  options.links = true;
  EXPECT_EQ(dump("U.TXT", options), "\xE2\x80\xA6[1]<A.TXT \xE2\x80\x94x> \xC3\xA9[2]<B>\n\nReferences\n\n"
                                    "   1. A.TXT -x\n   2. B\n");
}

TEST_F(DumpTest, ADocumentThatCannotBeOpenedWritesNothing) {
  const auto here = platform::DirectoryHandle::open(dir.path());
  std::string out;
  EXPECT_EQ(dumpDocument(*here, "MISSING.TXT", {}, [&out](std::string_view text) { out += text; }), FileNotFound);
  dir.write("EMPTY.TXT", "");
  EXPECT_EQ(dumpDocument(*here, "EMPTY.TXT", {}, [&out](std::string_view text) { out += text; }), EmptyFile);
  // Both failed calls share this string, so it shows that neither wrote anything.
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace viewer

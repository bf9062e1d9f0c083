// The checker on small document sets, one for each kind of fault, each held against the exact
// report an author would read.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/check/set_fixture.h"

namespace {

// Beside the report, check() sets failed, which tells errors from mere notes.
class SetWalkerTest : public ::testing::Test, protected check_testing::CheckedSet {};

// The second link differs from the file in the case of both its name and the text it seeks, and
// still finds them. HELP.TXT, which the fixture writes, has no link to it and is not reported.
TEST_F(SetWalkerTest, ACleanSetReportsNothing) {
  set.write("START.TXT", "See <B.TXT 1 2> and <b.txt -Second>.\r\n");
  set.write("B.TXT", "first\r\nsecond\r\n");
  EXPECT_EQ(check(), "");
  EXPECT_FALSE(failed);
}

TEST_F(SetWalkerTest, TargetsPlacesAndTextsThatAreNotThere) {
  // Columns count from 1 as the screen shows them, so the tab puts its link at column 9. The link
  // after 75 x's begins at column 77 and runs past column 80, yet it is read whole. The fifth line
  // adds nothing to the report.
  set.write("START.TXT",
            "<GONE.TXT>\r\n"
            "<B.TXT 3>\r\n"
            "<B.TXT -zebra>\r\n"
            "<B.TXT 3x> <B.TXT ->\r\n"
            "<B.TXT -apple> <" + std::string(80, 'X') + ">\r\n" +
            std::string(75, 'x') + " <LATE.TXT>\r\n"
            "\t<TAB.TXT>\r\n");
  set.write("B.TXT", "apple\r\n");
  EXPECT_EQ(check(),
            "START.TXT:1:1: error: GONE.TXT: file not found\n"
            "START.TXT:2:1: error: the place '3' lies past the end of B.TXT (1 line, 1 screen)\n"
            "START.TXT:3:1: error: the text 'zebra' never occurs in B.TXT\n"
            "START.TXT:4:1: error: the argument '3x' is neither a screen and line nor -text to find: the reader ignores it\n"
            "START.TXT:4:12: error: the argument '-' is neither a screen and line nor -text to find: the reader ignores it\n"
            "START.TXT:6:77: error: LATE.TXT: file not found\n"
            "START.TXT:7:9: error: TAB.TXT: file not found\n");
  EXPECT_TRUE(failed);
}

TEST_F(SetWalkerTest, LinksWithNothingToFollow) {
  // Spaces alone count as empty, just as nothing at all does.
  set.write("START.TXT", "<> <   >\r\n");
  const std::string cannot = ": error: the reader cannot follow this link: it is empty, or a part of it is longer "
                             "than 79 characters\n";
  EXPECT_EQ(check(), "START.TXT:1:1" + cannot + "START.TXT:1:4" + cannot);
}

TEST_F(SetWalkerTest, DirectoriesAsTheReaderEntersThem) {
  // EMPTY exists but has no START.TXT to open, so the fault is laid to the link that enters it.
  // From the top directory ".." would leave the set and is refused.
  set.write("START.TXT", "<CD NOWHERE> <CD EMPTY> <CD> <CD ..> <CD BOOKS>\r\n");
  set.makeDirectory("EMPTY");
  // A leading backslash counts from the start directory, wherever the link stands.
  set.write("BOOKS/START.TXT", "<CD \\BOOKS\\OLD> <CD \\NONE>\r\n");
  set.write("BOOKS/OLD/START.TXT", "old\r\n");
  EXPECT_EQ(check(),
            "BOOKS/START.TXT:1:17: error: \\NONE: no such directory\n"
            "START.TXT:1:1: error: NOWHERE: no such directory\n"
            "START.TXT:1:14: error: START.TXT: file not found\n"
            "START.TXT:1:25: error: the directory link names no directory: the reader shows \"missing directory "
            "name\"\n"
            "START.TXT:1:30: error: ..: leads out of the document set\n");
}

TEST_F(SetWalkerTest, DocumentsThatNoLinkReaches) {
  // CHAPTER.TXT is not in the top directory; the link reaches it in CHA, so that file counts as
  // linked.
  set.write("START.TXT", "<CHAPTER.TXT>\r\n");
  set.write("CHA/CHAPTER.TXT", "found in the folder of its first three letters\r\n");
  set.write("LOST.TXT", "no link\r\n");
  set.write("sub/lost.pcx", "no link\r\n");
  set.write("NOTES.DOC", "not a document of the set\r\n");
  set.write("GLOSSARY.TXT", "");
  set.write("TRACK.TXT", "the reader's own\r\n");
  std::filesystem::remove(set.file("GLOSSARY.TXT"));
  // NOTES.DOC and TRACK.TXT have no link either but are left out of the report. These findings
  // concern a whole file and so carry no line or column.
  EXPECT_EQ(check(), "LOST.TXT: error: no link reaches this document\n"
                     "sub/lost.pcx: error: no link reaches this document\n");
}

TEST_F(SetWalkerTest, CommandsAndNumbersAreListedForReview) {
  // The flag link adds no line. CLIP.TXT and QRESULT do not exist in the set, yet they get a note
  // instead of "file not found", so the walk does not fail.
  set.write("START.TXT", "<DOS ls -l> <tel: 555-0123> <FLAG: done> <CLIP.TXT> <QRESULT>\r\n");
  EXPECT_EQ(check(),
            "START.TXT:1:1: note: DOS command to review: ls -l\n"
            "START.TXT:1:13: note: telephone number to review: 555-0123\n"
            "START.TXT:1:42: note: CLIP.TXT is written while the set is in use: not checked\n"
            "START.TXT:1:53: note: QRESULT is written while the set is in use: not checked\n");
  EXPECT_FALSE(failed);
}

// The image is 4000 bytes, 80 x 25 cells of two bytes. Its first three cells spell <A>, and the
// link is found although attribute bytes stand between its characters. The literal is split before
// the A because A is a hex digit and would join the \x07.
TEST_F(SetWalkerTest, ScreenImagesIgnoreArguments) {
  set.write("START.TXT", "<TITLE.SCR 2>\r\n");
  // Each cell a character and its attribute.
  set.write("TITLE.SCR", std::string("<\x07" "A\x07" ">\x07", 6) + std::string(3994, '\0'));
  EXPECT_EQ(check(), "START.TXT:1:1: error: the argument '2' is ignored: TITLE.SCR is a screen image\n"
                     "TITLE.SCR:1:1: error: A: file not found\n");
}

TEST_F(SetWalkerTest, NamesFromTheSetAreEscaped) {
  // These bytes would set the window title if a terminal received them raw; the report must spell
  // them out.
  set.write("START.TXT", "<\x1b]0;owned\x07.TXT>\r\n");
  EXPECT_EQ(check(), "START.TXT:1:1: error: \\x1b]0;owned\\x07.TXT: file not found\n");
}

TEST_F(SetWalkerTest, TheDelimitersOfTheSettings) {
  std::string config;
  for (int line = 1; line <= 15; ++line) {
    std::string label = "Line " + std::to_string(line);
    label.resize(40, ' ');
    config += label + (line == 7 ? "[" : line == 8 ? "]" : "") + "\r\n";
  }
  set.write("CONFIG.ND", config);
  set.write("START.TXT", "<NOT.TXT> [GONE.TXT]\r\n");
  const std::string report = check();
  // With square brackets in force, <NOT.TXT> is plain text and must not appear at all. The test
  // searches the report instead of comparing it whole, so other findings do not matter here.
  EXPECT_NE(report.find("START.TXT:1:11: error: GONE.TXT: file not found"), std::string::npos) << report;
  EXPECT_EQ(report.find("NOT.TXT"), std::string::npos) << report;
}

}  // namespace

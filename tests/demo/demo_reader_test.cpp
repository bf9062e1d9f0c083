// The reader itself on a copy of the demo set: the routes that the chapters describe, through the
// command loop, with what the pages say you will see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/demo/demo_set.h"
#include "tests/support/viewer_fixture.h"

namespace demo_tests {
namespace {

namespace fs = std::filesystem;

class DemoReader : public testing_support::ViewerTest {
 protected:
  void SetUp() override {
    fs::copy(sourceRoot(), dir.path(), fs::copy_options::recursive);
    start();
  }

  const viewer::Document& doc() const { return viewer.currentDocument; }

  // Puts the cursor on the first link of the current document whose text is link (with its
  // delimiters), on the page that holds it, and follows it with Enter.
  void follow(const std::string& link) {
    viewer::Document& d = viewer.currentDocument;
    for (std::int32_t i = 0; i <= d.last(); ++i) {
      const std::size_t column = lineText(d, i).find(link);
      if (column == std::string::npos) continue;
      d.cursorLine = i;
      d.linkStart = static_cast<int>(column);
      d.linkEnd = static_cast<int>(column + link.size() - 1);
      d.cursorActive = true;
      if (d.kind != viewer::DocKind::Screen) {
        d.top = i - i % viewer::PageLines;
        d.bottom = std::min(d.top + viewer::PageLines - 1, d.last());
      }
      press("Enter");
      return;
    }
    FAIL() << link << " is not in " << d.path;
  }

  std::string cursorText() const { return lineText(doc(), doc().cursorLine); }
};

TEST_F(DemoReader, TheBookFolderIsEnteredAndLeftByItsCdLinks) {
  follow("<CD \\BOOKS\\HISTORY>");
  EXPECT_EQ(trimmedRow(0), "WHY THE SCREEN LOOKS THE WAY IT DOES");
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/books/history");
  follow("<SCREEN.TXT>");
  EXPECT_EQ(trimmedRow(0), "EIGHTY COLUMNS, TWENTY-FIVE ROWS");
  press("Left");
  follow("<CD ..>");
  EXPECT_EQ(trimmedRow(0), "THE BOOKSHELF");
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/books");
  follow("<CD ..>");
  EXPECT_EQ(doc().path, "START.TXT");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  press("Left Left");
  EXPECT_EQ(trimmedRow(0), "WHY THE SCREEN LOOKS THE WAY IT DOES");
  EXPECT_EQ(viewer.currentDir.path(), dir.path() + "/books/history");
  press("Left");
  EXPECT_EQ(viewer.currentDir.path(), dir.path());
  EXPECT_EQ(viewer.history.size(), 0u);
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(DemoReader, TheChapterListIsFoundInItsThreeLetterFolder) {
  follow("<CHAPTERS.TXT>");
  EXPECT_EQ(doc().path, "CHA/CHAPTERS.TXT");
  EXPECT_NE(row(24).find("CHAPTERS.TXT"), std::string::npos) << row(24);
  // Its links count from the start folder, where the reader still is.
  follow("<MOVING.TXT -The status row>");
  EXPECT_EQ(doc().path, "MOVING.TXT");
  EXPECT_EQ(cursorText(), "The status row");
}

TEST_F(DemoReader, TheExamplesOfTheLinksChapterLandWhereItSays) {
  follow("<LINKS.TXT>");
  follow("<LINKS.TXT 2>");
  EXPECT_EQ(doc().cursorLine, 24);  // "line 25 of this chapter"
  EXPECT_EQ(doc().top, 24);
  EXPECT_EQ(cursorText(), "Where links lead");
  press("Left");
  follow("<MOVING.TXT 1 5>");
  EXPECT_EQ(doc().cursorLine, 4);
  EXPECT_NE(cursorText().find("press Down and Up"), std::string::npos);
  press("Left");
  follow("<HISTORY.TXT -Going back>");
  EXPECT_EQ(cursorText(), "Going back");
  EXPECT_EQ(viewer.searchPattern, "Going back");
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(DemoReader, TheTitleScreenGoesFromLinkToLinkWithUpAndDown) {
  follow("<TITLE.SCR>");
  ASSERT_EQ(doc().kind, viewer::DocKind::Screen);
  EXPECT_NE(cursorText().find("<START.TXT>"), std::string::npos);
  press("Down");
  EXPECT_NE(cursorText().find("<HELP.TXT>"), std::string::npos);
  press("Enter");
  EXPECT_EQ(doc().path, "HELP.TXT");
  press("F1");  // already the help
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(DemoReader, TheWelcomePageShowsEveryChapterOnItsFirstScreen) {
  EXPECT_EQ(doc().cursorLine, 11);  // the first chapter is highlighted, as the page says
  EXPECT_NE(cursorText().find("<MOVING.TXT>"), std::string::npos);
  for (const char* chapter : {"<MOVING.TXT>", "<LINKS.TXT>", "<HISTORY.TXT>", "<SEARCH.TXT>",
                              "<MARKING.TXT>", "<LOOKUP.TXT>", "<SETUP.TXT>", "<QUIZ.TXT>",
                              "<HELP.TXT>", "<TITLE.SCR>", "<CHAPTERS.TXT>", "<AUTHORS.TXT>",
                              "<CD \\BOOKS\\HISTORY>"}) {
    bool shown = false;
    for (int r = 0; r < viewer::PageLines; ++r) shown = shown || row(r).find(chapter) != std::string::npos;
    EXPECT_TRUE(shown) << chapter;
  }
}

}  // namespace
}  // namespace demo_tests

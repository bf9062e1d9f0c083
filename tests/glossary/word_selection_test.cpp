// Word selection: which word each key selects, and what the screen shows meanwhile.
#include "viewer/glossary/word_selection.h"

#include <ostream>

#include "tests/glossary/glossary_viewer_test.h"
#include "viewer/glossary/words.h"

namespace viewer::glossary {
namespace {

using glossary_test::GlossaryViewerTest;
using glossary_test::makeGlossary;

// The fixture boils a whole run of keys down to one string with an item for each screen, so that a
// case can state its keys and its outcome side by side.
class WordSelectionTest : public GlossaryViewerTest {
 protected:
  // What the display showed at each key read from key `from` on: the cells in the highlight
  // attribute, or a message box's text in brackets.
  std::string seen(std::size_t from) const {
    std::string out;
    for (std::size_t k = from; k < terminal.displaysAtKeys().size(); ++k) {
      const platform::ScreenImage& display = terminal.displaysAtKeys()[k];
      const std::string boxRow = terminal.rowTextAtKey(k, 12);
      std::string item;
      // A message box wins over the highlight: when row 12 holds one, the highlighted cells of
      // that screen are not reported.
      if (const std::size_t end = boxRow.find(" -- HIT ANY KEY"); end != std::string::npos) {
        // The search runs left from the prompt to the box's border, BAh in CP437; adding 2 steps
        // over the border and the cell after it.
        const std::size_t begin = boxRow.rfind('\xba', end) + 2;
        item = "[" + boxRow.substr(begin, end - begin) + "]";
      } else {
        // Row 24 is left out because it is the status row, not text.
        for (int r = 0; r < 24; ++r) {
          for (int c = 0; c < 80; ++c) {
            if (display.attribute(r, c) == 0x70) item += static_cast<char>(display.character(r, c));
          }
        }
      }
      // A screen with neither box nor highlight still adds its separator once something stands
      // before it, so a lost highlight makes the comparison fail.
      out += (out.empty() ? "" : " ") + item;
    }
    return out;
  }

  // Starts on text and presses keys; returns what each key after the first saw.
  std::string run(const std::string& text, const std::string& keys) {
    writeDocument("START.TXT", text);
    start();
    // The entry at the present size is the screen from which the first key is read, before the
    // mode starts, so it is skipped. For "g Right" the result has two items: the screen after g
    // and the screen after Right.
    const std::size_t first = terminal.displaysAtKeys().size() + 1;
    press(keys);
    return seen(first);
  }
};

std::string lines(const std::string& prefix, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += prefix + std::to_string(i) + "a " + prefix + std::to_string(i) + "b\n";
  return text;
}

struct SelectionCase {
  std::string what;
  std::string text;
  std::string keys;
  std::string seen;
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure; without it
// the parameter would be printed as raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.what; }

class WordSelectionMoves : public WordSelectionTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(WordSelectionMoves, SelectTheWordsInTurn) {
  const SelectionCase& c = GetParam();
  EXPECT_EQ(run(c.text, c.keys), c.seen);
}

const std::string columns = std::string(30, ' ') + "word\n" + "short line here\n" + std::string(40, ' ') +
                            "far\n" + std::string(25, ' ') + "mid" + std::string(10, ' ') + "end\n";
// Words on lines 0 to 24 of 30, punctuation below.
const std::string lastPage = [] {
  std::string text;
  for (int i = 0; i < 30; ++i) text += i < 25 ? "w" + std::to_string(i) + "\n" : "-- !!\n";
  return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Keys, WordSelectionMoves,
    ::testing::Values(
        SelectionCase{"joiners", "Use the half-time score, e.g. 3.14 or don't.\n",
                      "g Right Right Right Right Right Right Right Right Space",
                      "Use the half-time score e.g 3.14 or don't [No more words] don't"},
        SelectionCase{"back over joiners", "x_1 it's a--b\n", "g End Left Left Left Left Space",
                      "x_1 b a it's x_1 [No more words] x_1"},
        SelectionCase{"leading apostrophe", "'tis the season\n", "w", "tis"},
        SelectionCase{"inside a link", "See <the glossary> here\n", "W Right", "the glossary"},
        SelectionCase{"the remembered column", columns, "g Down Down Down Down Space",
                      "word here far mid [No more words] mid"},
        SelectionCase{"blank and punctuation lines", "alpha\n\n  !!! ...\nbeta\n", "G Down Up", "alpha beta alpha"},
        SelectionCase{"End and Home three ways", lines("w", 50),
                      "g End End End End Space Home Home Home Home Space",
                      "w0a w0b w23b w49b [No more words] w49b w49a w48a w0a [No more words] w0a"},
        SelectionCase{"pages", lastPage, "g PgDn PgDn Space PgUp PgUp PgUp Space",
                      "w0 w24 [No more words] w24 w23 w0 [No more words] w0"},
        SelectionCase{"other keys", "one two\n", "g a F2 Right", "one one one two"}));

TEST_F(WordSelectionTest, ShowsItsPromptAndLeavesTheWordHighlighted) {
  writeDocument("START.TXT", "First line\nSecond line\n");
  start();
  const std::string status = row(24);
  const std::size_t first = terminal.displaysAtKeys().size() + 1;
  // Down moves from "First" to "Second", so after Esc the highlight must be on row 1, columns 0 to
  // 5, both ends included.
  press("g Down Esc");
  // The prompt must fill exactly the 69 cells from column 5 on, as seen on the screen that g
  // leaves.
  EXPECT_EQ(terminal.rowTextAtKey(first, 24).substr(5, 69), WordSelectionPrompt);
  EXPECT_EQ(row(24), status);
  EXPECT_EQ(highlighted(1), "0-5");
  EXPECT_FALSE(viewer.currentDocument.statusOff);
}

TEST_F(WordSelectionTest, ATextWithoutWordsDoesNotStartTheMode) {
  writeDocument("START.TXT", "... !!! ---\n\n");
  start();
  const std::string status = row(24);
  press("g Space");
  EXPECT_TRUE(messageShown("No more words"));
  EXPECT_EQ(row(24), status);
  EXPECT_FALSE(viewer.currentDocument.statusOff);
}

TEST_F(WordSelectionTest, EnterLooksTheWordUpAndEndsTheMode) {
  writeGlossary(makeGlossary({{"APPLE", "Apple  a fruit\n"}, {"PEAR", "Pear  another fruit\n"}}, 4));
  writeDocument("START.TXT", "An orange is no pear.\n");
  start();
  // The mode starts on "An", so one Right reaches "orange", which lies between the two keys of the
  // glossary.
  press("g Right Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.APPLE");  // ORANGE: the nearest key before it
  EXPECT_FALSE(viewer.currentDocument.statusOff);
  EXPECT_NE(row(24).find("Screen 1 of 1"), std::string::npos);
  // The track records the key that was found, not the word that was selected.
  EXPECT_EQ(track.back(), "APPLE LOOKUP");
  press("Left");
  EXPECT_EQ(statusName(), "START.TXT");
}

TEST_F(WordSelectionTest, AFailedLookupStaysInTheMode) {
  EXPECT_EQ(run("one two three\n", "g Enter Space Right"), "one [Index file not available] one two");
  EXPECT_EQ(statusName(), "");  // the prompt is still on the status row
}

TEST_F(WordSelectionTest, AScreenImageOnlyBeeps) {
  // 4000 bytes are 25 rows of 80 cells at two bytes each, a character and its attribute.
  dir.write("START.TXT", std::string(4000, 'A'));
  start();
  press("g");
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST(WordFinders, FindWordsByColumn) {
  // By column: "e.g" is 0 to 2, "don't" 5 to 9, "x" 12 and "y" 15. The doubled hyphen at 13 and 14
  // parts two words where a single one would join them.
  const std::string_view text = "e.g. don't  x--y";
  const struct {
    Span (*find)(std::string_view, int);
    int column;
    int start;
    int end;
  } cases[] = {
      {wordAt, 0, 0, 2},   {wordAt, 3, 0, 2},  // a joiner just after a word counts as inside it
      {wordAt, 4, -1, -1}, {wordAt, 8, 5, 9},  {wordAt, 13, 12, 12},
      {wordAt, 14, -1, -1}, {nextWordInLine, 3, 5, 9},  {nextWordInLine, 16, -1, -1},
      {prevWordInLine, 11, 5, 9}, {prevWordInLine, 99, 15, 15}, {prevWordInLine, -1, -1, -1},
      {wordNearColumn, 11, 5, 9}, {wordNearColumn, 40, 15, 15},
  };
  // Both ends of a span are inclusive, and -1 in both means no word. For column 11 wordNearColumn
  // gives "don't", which ends two columns to the left, although "x" begins at the very next
  // column: a word on the left is preferred.
  for (const auto& c : cases) {
    const Span span = c.find(text, c.column);
    EXPECT_EQ(span.start, c.start) << c.column;
    EXPECT_EQ(span.end, c.end) << c.column;
  }
  // With no word at or left of the column, the first one to the right is taken.
  EXPECT_EQ(wordNearColumn("      late", 2).start, 6);
  EXPECT_FALSE(wordNearColumn(" !! ", 9).found());
}

}  // namespace
}  // namespace viewer::glossary

/*
 * Runs a key loop that moves a highlight over the words of the current document and hands the
 * chosen one to the lookup. The selection is held in the document's cursorLine, linkStart and
 * linkEnd, where the next search starts. The move routines return a word position or a PageTurn,
 * which moveTo or turnPage then applies. The preferred column is shared through
 * glossary.wordColumn: Left, Right, Home and End set it, while the line and page moves only read
 * it, so short lines do not make it drift.
 */
#include "viewer/glossary/word_selection.h"

#include <algorithm>
#include <string>

#include "viewer/core/links.h"
#include "viewer/core/page.h"
#include "viewer/glossary/lookup.h"
#include "viewer/glossary/words.h"

namespace viewer::glossary {
namespace {

constexpr std::size_t LookupLimit = 80;

class WordSelection {
 public:
  WordSelection(Viewer& viewer, Glossary& glossary)
      : viewer_(viewer), d_(viewer.currentDocument), column_(glossary.wordColumn) {}

  // The word the mode starts on; none shows "No more words".
  LineSpan firstWord() const {
    std::int32_t line = d_.top;
    int column = 0;
    // The cursor fields decide the start only when they are in range; otherwise the search begins
    // at column 0 of the cursor line or of the page's top line.
    if (d_.cursorActive && d_.cursorLine >= 0 && d_.cursorLine <= d_.last()) {
      line = d_.cursorLine;
      if (d_.linkStart >= 0 && d_.linkEnd >= d_.linkStart) column = d_.linkStart;
    }
    if (line < 0 || line > d_.last()) return {};
    if (const Span word = wordAt(text(line), column); word.found()) return {line, word};
    if (const LineSpan word = nextWord(d_, line, column); word.found()) return word;
    // Reached when no word follows up to the document's end. With column 0 this passes -1, which
    // skips the line itself and starts at the one above.
    return prevWord(d_, line, column - 1);
  }

  // Makes word the selection and shows it: the highlight moves on the page, or the page that
  // holds the word is drawn.
  void select(const LineSpan& word) {
    takeLink(d_, word);
    if (lineOnPage(word.line, d_.top, d_.bottom)) {
      moveHighlight(viewer_);
    } else {
      d_.top = pageStart(d_, word.line);
      d_.bottom = pageEnd(d_, d_.top);
      redrawPage(viewer_);
    }
  }

  void remember(const LineSpan& word) { column_ = static_cast<std::int16_t>(word.span.start); }

  // One move key: false when the key means nothing here.
  bool move(int code) {
    switch (code) {
      case key::Right: return moveTo(nextWord(d_, d_.cursorLine, d_.linkEnd + 1), true);
      case key::Left: return moveTo(prevWord(d_, d_.cursorLine, d_.linkStart - 1), true);
      case key::Down: return moveTo(wordNearColumnDown(d_, d_.cursorLine + 1, d_.last(), column_), false);
      case key::Up: return moveTo(wordNearColumnUp(d_, d_.cursorLine - 1, d_.first(), column_), false);
      case key::Home: return moveTo(homeWord(), true);
      case key::End: return moveTo(endWord(), true);
      case key::PgUp: return turnPage(previousPage());
      case key::PgDn: return turnPage(nextPage());
      default: return false;
    }
  }

  std::string selectedWord() const {
    const std::string_view line = d_.line(d_.cursorLine).text;
    const int first = std::max(d_.linkStart, 0);
    const int last = std::min(d_.linkEnd, static_cast<int>(line.size()) - 1);
    if (last < first) return {};
    return std::string(line.substr(static_cast<std::size_t>(first),
                                   std::min<std::size_t>(static_cast<std::size_t>(last - first + 1), LookupLimit)));
  }

 private:
  // A page turned by PgUp or PgDn: the word and the page that then shows, or a word to select
  // on the page shown (samePage).
  struct PageTurn {
    LineSpan word;
    std::int32_t top = NoLine;
    std::int32_t bottom = NoLine;
    bool samePage = false;
  };

  std::string_view text(std::int32_t line) const { return visibleText(d_.line(line)); }

  bool moveTo(const LineSpan& word, bool setColumn) {
    if (!word.found()) {
      noMoreWords();
      return true;
    }
    if (setColumn) remember(word);
    select(word);
    return true;
  }

  // Repeated Home climbs in steps: first word of the line, then of the page, then of the document.
  // Requiring a smaller line number rejects a find at or below the cursor line, so that the next
  // step is tried.
  LineSpan homeWord() const {
    if (const Span word = nextWordInLine(text(d_.cursorLine), 0); word.found() && word.start < d_.linkStart) {
      return {d_.cursorLine, word};
    }
    for (const std::int32_t from : {d_.top, d_.first()}) {
      if (const LineSpan word = nextWord(d_, from, 0); word.found() && word.line < d_.cursorLine) return word;
    }
    return {};
  }

  LineSpan endWord() const {
    const std::string_view line = text(d_.cursorLine);
    if (const Span word = prevWordInLine(line, static_cast<int>(line.size()) - 1);
        word.found() && word.start > d_.linkEnd) {
      return {d_.cursorLine, word};
    }
    for (const std::int32_t from : {d_.bottom, d_.last()}) {
      // The column must be given: prevWord uses the caller's column on its first line and picks
      // the end of the line itself only for the lines above.
      const LineSpan word = prevWord(d_, from, static_cast<int>(text(from).size()) - 1);
      if (word.found() && word.line > d_.cursorLine) return word;
    }
    return {};
  }

  // With the document's first line on top, PgUp picks the highest word above the cursor line
  // without turning. Elsewhere the search runs upward from near the bottom of the page before, so
  // the selection lands towards its end.
  PageTurn previousPage() const {
    if (d_.top == d_.first()) {
      if (d_.cursorLine == d_.first()) return {};
      return {wordNearColumnDown(d_, d_.top, d_.cursorLine - 1, column_), NoLine, NoLine, true};
    }
    const std::int32_t t = lineBack(d_, d_.top, PageLines);
    const std::int32_t b = lineForward(d_, t, PageLines - 1);
    const std::int32_t start = d_.cursorLine <= b ? b - 1 : b;
    return {wordNearColumnUp(d_, start, t, column_), t, b};
  }

  PageTurn nextPage() const {
    if (d_.bottom == d_.last()) {
      if (d_.cursorLine == d_.last()) return {};
      return {wordNearColumnUp(d_, d_.bottom, d_.cursorLine + 1, column_), NoLine, NoLine, true};
    }
    const std::int32_t t = d_.bottom + 1;
    const std::int32_t b = lineForward(d_, t, PageLines - 1);
    // Searched only down to b: if the new page holds no word, turnPage shows the message and the
    // page stays, even when later pages have words.
    return {wordNearColumnDown(d_, t, b, column_), t, b};
  }

  bool turnPage(const PageTurn& turn) {
    if (!turn.word.found()) {
      noMoreWords();
    } else if (turn.samePage) {
      select(turn.word);
    } else {
      // Set directly instead of through select, which would choose the page with pageStart and
      // could lose the top and bottom worked out for this turn.
      d_.linkStart = turn.word.span.start;
      d_.linkEnd = turn.word.span.end;
      d_.cursorLine = turn.word.line;
      d_.top = turn.top;
      d_.bottom = turn.bottom;
      redrawPage(viewer_);
    }
    return true;
  }

  void noMoreWords() { showMessage(viewer_.console, messageText(NoMoreWords)); }

  Viewer& viewer_;
  Document& d_;
  std::int16_t& column_;
};

}  // namespace

bool wordSelection(Viewer& viewer, Glossary& glossary) {
  glossary.wordColumn = 0;
  Document& d = viewer.currentDocument;
  if (d.kind == DocKind::Screen) {
    viewer.keyboard().beep();
    return false;
  }
  WordSelection mode(viewer, glossary);
  const LineSpan first = mode.firstWord();
  if (!first.found()) {
    showMessage(viewer.console, messageText(NoMoreWords));
    return false;
  }
  mode.remember(first);
  mode.select(first);
  showStatusText(viewer.screen(), WordSelectionPrompt);
  // Set only after select, whose redraw may still use the status row. Each way out has to clear
  // it: this function does so for Escape and the program's end, the callback in lookUpWord for an
  // opened entry.
  d.statusOff = true;

  for (;;) {
    const int code = viewer.keyboard().waitKey();
    if (code == 0) {
      // The program is asked to end: leave the mode as it stands.
      d.statusOff = false;
      return false;
    }
    if (code == key::Escape) {
      d.statusOff = false;
      redrawPage(viewer);
      return false;
    }
    if (code == key::Enter) {
      // A failed lookup leaves the document as it was, so the mode goes on with the same word.
      if (lookUpWord(viewer, glossary, mode.selectedWord())) return true;
      continue;
    }
    if (!mode.move(code)) viewer.keyboard().beep();
  }
}

}  // namespace viewer::glossary

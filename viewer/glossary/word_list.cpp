/*
 * Loads a window of consecutive index records and runs a full-screen list over it until a key is
 * chosen or the list is left. showWordList finds the record of the shown entry, has
 * buildListWindow load the keys around it and passes key presses to WordList. WordList moves item
 * positions inside the window and calls rebuild when the window holds too little for a move.
 * Positions count from the window's start but record numbers from the index's start, so a move
 * converts through the item's number before asking for a new window.
 */
#include "viewer/glossary/word_list.h"

#include <algorithm>
#include <new>

#include "viewer/core/open_document.h"
#include "viewer/core/navigation.h"
#include "viewer/core/page.h"
#include "viewer/core/startup.h"
#include "viewer/glossary/index_format.h"

namespace viewer::glossary {
namespace {

constexpr int WindowRecords = 120;
// Half the window lies before the highlighted record: for record 500 it is asked for from 440 to
// 559, for record 30 from 0.
constexpr int RecordsBefore = 60;
constexpr int MiddleRow = 12;
constexpr int ListRows = PageLines;

// Where a window that makes record e current starts.
int windowStart(int e) { return e > RecordsBefore ? e - RecordsBefore : 0; }

// Keeps head <= top <= current <= bottom <= tail. Each move must restore this before it draws,
// since draw indexes the items from top to bottom unchecked.
class WordList {
 public:
  WordList(Viewer& viewer, GlossaryIndex& index, KeyListWindow window)
      : viewer_(viewer), index_(index), w_(std::move(window)) {}

  const KeyListWindow& window() const { return w_; }

  void draw() {
    Screen& screen = viewer_.screen();
    const DisplayAttributes& a = screen.attrs;
    // Blanks the whole list area first, because a window near the index's end can fill fewer rows
    // than the drawing before it.
    screen.fillCells(static_cast<std::uint16_t>(a.textAttr << 8 | ' '), 0, 0, ListRows * 80);
    for (int i = w_.top; i <= w_.bottom; ++i) {
      screen.putText(w_.items[static_cast<std::size_t>(i)].text, i - w_.top, 0, a.textAttr);
    }
    markCurrent();
  }

  void redraw() {
    draw();
    viewer_.screen().refreshRows(0, ListRows);
  }

  // A key of the list; false when it is not a move.
  bool move(int code) {
    switch (code) {
      case key::Home: home(); return true;
      case key::End: end(); return true;
      case key::Up: up(); return true;
      case key::Down: down(); return true;
      case key::PgUp: pageUp(); return true;
      case key::PgDn: pageDown(); return true;
      default: return false;
    }
  }

 private:
  int number(int item) const { return w_.items[static_cast<std::size_t>(item)].number; }
  int forward(int item, int n) const { return std::min(item + n, w_.tail()); }
  int back(int item, int n) const { return std::max(item - n, w_.head()); }
  int recordCount() const { return index_.recordCount(); }

  void markCurrent() {
    Screen& screen = viewer_.screen();
    viewer_.linkHighlight = {w_.row(), 0, 79};
    screen.paintAttr(screen.attrs.highlightAttr, w_.row(), 0, 79);
  }

  void moveListHighlight() {
    // The old bar is taken off first: markCurrent overwrites linkHighlight, which says where it
    // was.
    unmarkLink(viewer_, viewer_.linkHighlight, viewer_.screen().attrs.textAttr);
    markCurrent();
    viewer_.screen().refreshRows(w_.row(), 1);
  }

  // A new window from the index; on failure the old one stays on screen.
  void rebuild(int start, int currentNumber, int row) {
    KeyListWindow fresh;
    if (const MessageId id = buildListWindow(index_, start, currentNumber, row, WindowRecords, fresh);
        id != Ok) {
      showMessage(viewer_.console, IndexName, id);
      return;
    }
    w_ = std::move(fresh);
    redraw();
  }

  void home() {
    if (number(w_.head()) != 0) return rebuild(0, 0, 0);
    if (w_.current == w_.head()) return viewer_.keyboard().beep();
    w_.current = w_.top = w_.head();
    w_.bottom = forward(w_.top, ListRows - 1);
    redraw();
  }

  void end() {
    const int n = recordCount();
    // With 1,000 records this asks for 880 to 999 and puts 999 on row 12, the same place the lines
    // below give it when the end is already loaded.
    if (!atIndexEnd()) return rebuild(n > WindowRecords ? n - WindowRecords : 0, n - 1, MiddleRow);
    if (w_.current == w_.tail()) return viewer_.keyboard().beep();
    w_.current = w_.bottom = w_.tail();
    w_.top = back(w_.tail(), MiddleRow);
    redraw();
  }

  void up() {
    if (w_.current != w_.top) {
      --w_.current;
      return moveListHighlight();
    }
    if (w_.current != w_.head()) {
      w_.top = --w_.current;
      w_.bottom = forward(w_.top, ListRows - 1);
      return redraw();
    }
    if (number(w_.head()) == 0) return viewer_.keyboard().beep();
    // The record just above the window becomes current on row 0, as in an ordinary scroll up. If
    // the window started at 440, e is 439 and the new one starts at 379.
    const int e = number(w_.head()) - 1;
    rebuild(windowStart(e), e, 0);
  }

  void down() {
    if (w_.current != w_.bottom) {
      ++w_.current;
      return moveListHighlight();
    }
    if (w_.current != w_.tail()) {
      ++w_.current;
      ++w_.top;
      w_.bottom = w_.current;
      return redraw();
    }
    if (atIndexEnd()) return viewer_.keyboard().beep();
    const int e = number(w_.tail()) + 1;
    rebuild(windowStart(e), e, w_.row());
  }

  bool atIndexEnd() const { return number(w_.tail()) + 1 >= recordCount(); }

  void turnBack() {
    // back and forward stop at the window's ends. With top 10 and current 30, top becomes 0 and
    // current 6, so the highlight goes from row 20 to row 6 but stays on the page.
    w_.top = back(w_.top, ListRows);
    w_.bottom = forward(w_.top, ListRows - 1);
    w_.current = back(w_.current, ListRows);
    redraw();
  }

  void turnForward() {
    w_.top = w_.bottom + 1;
    w_.bottom = forward(w_.top, ListRows - 1);
    w_.current = forward(w_.current, ListRows);
    redraw();
  }

  void pageUp() {
    // Numbers are consecutive, so their difference counts the items above top. Fewer than a page
    // of them make a short turn only when the window starts at record 0; otherwise a new window is
    // loaded.
    if (number(w_.top) - number(w_.head()) >= ListRows) return turnBack();
    if (number(w_.head()) != 0) {
      const int e = std::max(number(w_.current) - ListRows, 0);
      return rebuild(windowStart(e), e, w_.row());
    }
    if (w_.current == w_.head()) return viewer_.keyboard().beep();
    if (w_.top != w_.head()) return turnBack();
    w_.current = w_.top;
    moveListHighlight();
  }

  void pageDown() {
    if (number(w_.tail()) - number(w_.bottom) >= ListRows) return turnForward();
    if (!atIndexEnd()) {
      // For a window of 440 to 559 with 517 on row 0 and 535 current, e is 559. The new window
      // starts at 499 and shows 541 on top, right after the old bottom 540.
      const int e = std::min(number(w_.current) + ListRows, recordCount() - 1);
      return rebuild(windowStart(e), e, w_.row());
    }
    if (w_.current == w_.tail()) return viewer_.keyboard().beep();
    if (w_.bottom != w_.tail()) return turnForward();
    w_.current = w_.bottom;
    moveListHighlight();
  }

  Viewer& viewer_;
  GlossaryIndex& index_;
  KeyListWindow w_;
};

}  // namespace

MessageId buildListWindow(GlossaryIndex& index, int start, int currentNumber, int row, int count,
                          KeyListWindow& window) {
  try {
    KeyListWindow built;
    const int end = std::min(start + count, static_cast<int>(index.recordCount()));
    // The last run read may go past the end of the window by less than a page.
    built.items.reserve(static_cast<std::size_t>(std::max(end - std::max(start, 0), 0)) + index.pageSize());
    for (int n = std::max(start, 0); n < end;) {
      if (const MessageId id = index.loadRun(n); id != Ok) return id;
      // An Ok run without records would leave n unchanged and the loop would never end.
      if (index.pageLength() == 0) return ReadError;
      // The whole run is taken, even past start + count.
      for (int i = 0; i < index.pageLength(); ++i, ++n) {
        built.items.push_back({std::string(index.key(i)), static_cast<std::uint16_t>(n)});
      }
    }
    if (built.items.empty()) return ReadError;
    // Relies on the empty check above, as clamp must not get an upper bound below 0. From start
    // 440, record 500 is item 60; on row 12 that makes top 48 and bottom 71.
    built.current = std::clamp(currentNumber - start, 0, built.tail());
    if (row < 0 || row > ListRows - 1) row = MiddleRow;
    built.top = std::max(built.current - row, 0);
    built.bottom = std::min(built.top + ListRows - 1, built.tail());
    // Assigned last, so that a failure leaves the caller's window untouched.
    window = std::move(built);
    return Ok;
  } catch (const std::bad_alloc&) {
    return NotEnoughMemory;
  }
}

void showWordList(Viewer& viewer, Glossary& glossary) {
  Document& d = viewer.currentDocument;
  if (d.kind != DocKind::Glossary) {
    viewer.keyboard().beep();
    return;
  }
  if (!glossary.loaded()) {
    showMessage(viewer.console, IndexName, IndexNotAvailable);
    return;
  }
  GlossaryIndex& index = *glossary.index;
  // A copy, since findKey rewrites its argument to the key it found. The name does not hide
  // key::Escape below: before :: only namespaces and types are looked up.
  std::string key = d.path.substr(0, LinkPartLimit);
  FoundKey found;
  MessageId id = index.findKey(key, found);
  // The window is read in runs, not pages.
  index.forgetPage();
  KeyListWindow window;
  if (id == Ok) id = buildListWindow(index, windowStart(found.recordNumber), found.recordNumber, MiddleRow,
                                     WindowRecords, window);
  if (id != Ok) {
    showMessage(viewer.console, IndexName, id);
    return;
  }

  WordList list(viewer, index, std::move(window));
  list.draw();
  drawStatusText(viewer.screen(), WordListPrompt);
  viewer.screen().refreshAll();

  for (;;) {
    const int code = viewer.keyboard().waitKey();
    if (code == 0) return;  // the program is asked to end
    if (code == key::Escape || code == key::Left) {
      redrawPage(viewer);
      return;
    }
    if (code == key::Enter || code == key::F2 || code == key::Right) break;
    if (!list.move(code)) viewer.keyboard().beep();
  }

  // The chosen entry replaces the one shown: no history entry, no track record.
  const KeyListItem& chosen = list.window().items[static_cast<std::size_t>(list.window().current)];
  if (const MessageId opened =
          openDocument(d, viewer.currentDir, chosen.text, DocKind::Glossary, entryBuilder(glossary));
      opened != Ok) {
    showMessage(viewer.console, messageText(opened));
    leaveProgram(viewer, 1);
  }
  showOpened(viewer);
}

}  // namespace viewer::glossary

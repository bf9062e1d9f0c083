#include "viewer/userfiles/history_picker.h"

#include <algorithm>

#include "viewer/core/history.h"
#include "viewer/core/navigation.h"
#include "viewer/core/page.h"
#include "viewer/userfiles/redisplay.h"

namespace viewer {
namespace {

constexpr int WindowRows = 22;
constexpr std::string_view PickerKeys = "Arrows select file -- Enter/ESC displays file";

// The list on screen: entries first..last of the history, one a row from row 1, each three
// columns to the right of the one above.
class HistoryList {
 public:
  explicit HistoryList(Viewer& viewer)
      : viewer_(viewer),
        screen_(viewer.screen()),
        history_(viewer.history),
        end_(history_.size() - 1),
        selected_(end_),
        last_(end_),
        first_(end_ >= WindowRows - 1 ? end_ - (WindowRows - 1) : 0) {}

  // Runs the choice; returns the index of the entry chosen.
  std::size_t choose() {
    screen_.fillCells(blank(), 0, 0, PageLines * 80);
    drawWindow();
    screen_.saveCursor();
    if (viewer_.currentDocument.kind == DocKind::Picture) {
      if (viewer_.hooks.leavePictureMode) viewer_.hooks.leavePictureMode(viewer_);
      screen_.graphicsMode = false;
      screen_.setCursorShape(CursorShape::Hidden);
    }
    screen_.refreshRows(0, PageLines);
    showStatusText(screen_, PickerKeys);

    for (;;) {
      const int code = viewer_.keyboard().waitKey();
      // Asked to end from outside: nothing is chosen, the current document stays.
      if (viewer_.keyboard().endRequested()) return end_;
      if (code == key::Enter || code == key::Escape) return selected_;
      if (code == key::Up || code == key::Left) {
        older();
      } else if (code == key::Down || code == key::Right) {
        newer();
      } else {
        viewer_.keyboard().beep();
      }
    }
  }

  std::size_t end() const { return end_; }

 private:
  std::uint16_t blank() const { return static_cast<std::uint16_t>(screen_.attrs.textAttr << 8 | ' '); }

  void older() {
    if (selected_ == 0) return viewer_.keyboard().beep();
    if (selected_ == first_) {
      --selected_;
      first_ = selected_;
      last_ = std::min(end_, first_ + (WindowRows - 1));
      redrawWindow();
      return;
    }
    select(selected_ - 1);
  }

  void newer() {
    if (selected_ == end_) return viewer_.keyboard().beep();
    if (selected_ == last_) {
      ++first_;
      ++last_;
      ++selected_;
      redrawWindow();
      return;
    }
    select(selected_ + 1);
  }

  void select(std::size_t entry) {
    paint(selected_, screen_.attrs.textAttr);
    screen_.refreshRows(rowOf(selected_), 1);
    selected_ = entry;
    paint(selected_, screen_.attrs.highlightAttr);
    screen_.refreshRows(rowOf(selected_), 1);
  }

  int rowOf(std::size_t entry) const { return static_cast<int>(entry - first_) + 1; }
  std::string_view nameOf(std::size_t entry) const {
    const int k = rowOf(entry);
    return pathTail(history_.at(entry).path).substr(0, static_cast<std::size_t>(81 - 3 * k));
  }

  void drawWindow() {
    const Delimiters d = viewer_.delimiters();
    for (std::size_t entry = first_; entry <= last_; ++entry) {
      const int k = rowOf(entry);
      const int column = 3 * k - 3;
      const std::string text = d.leading + std::string(nameOf(entry)) + d.trailing;
      screen_.putText(text, k, column, screen_.attrs.textAttr);
    }
    paint(selected_, screen_.attrs.highlightAttr);
  }

  void redrawWindow() {
    screen_.fillCells(blank(), 1, 0, WindowRows * 80);
    drawWindow();
    screen_.refreshRows(1, WindowRows);
  }

  // The attribute of an entry's two delimiters and its name.
  void paint(std::size_t entry, std::uint8_t attr) {
    const int k = rowOf(entry);
    const int column = 3 * k - 3;
    screen_.paintAttr(attr, k, column, column + static_cast<int>(nameOf(entry).size()) + 1);
  }

  Viewer& viewer_;
  Screen& screen_;
  const History& history_;
  std::size_t end_;
  std::size_t selected_;
  std::size_t last_;
  std::size_t first_;
};

// Takes the picker's own entry off the history again and shows the current document as it was.
void keepCurrent(Viewer& viewer) {
  viewer.history.pop();
  viewer.screen().restoreCursor();
  redisplayDocument(viewer);
}

}  // namespace

void pickHistory(Viewer& viewer) {
  std::optional<HistoryEntry> current = makeHistoryEntry(viewer);
  if (!current) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return;
  }
  viewer.history.push(std::move(*current));
  HistoryList list(viewer);
  const std::size_t chosen = list.choose();
  if (chosen == list.end()) {
    keepCurrent(viewer);
    return;
  }

  const HistoryEntry entry = viewer.history.at(chosen);
  // The chosen entry and every newer one go, the picker's own included, as if Left had been
  // pressed that many times.
  if (!restoreEntry(viewer, entry, "V", [&viewer, chosen] { viewer.history.truncate(chosen); })) {
    keepCurrent(viewer);
  }
}

}  // namespace viewer

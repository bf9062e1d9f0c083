/*
 * Runs a key loop in which cursor movement grows or shrinks a block of whole lines, then writes
 * the block to the clip file on request. The block lives in the document itself: markAnchor stays
 * where marking began, and move() derives markFirst and markLast from it and the cursor, which
 * writeClip later reads. The loop also moves the document's own top, bottom and cursor line, so
 * each way out of it passes through leave(), which settles the view and redraws the page.
 */
#include "viewer/userfiles/mark_block.h"

#include <algorithm>

#include "platform/system/replace_file.h"
#include "viewer/core/links.h"
#include "viewer/core/open_document.h"
#include "viewer/core/page.h"
#include "viewer/userfiles/append_record.h"
#include "viewer/userfiles/records.h"

namespace viewer {
namespace {

// \x18 and \x19 are the up and down arrows of CP437.
constexpr std::string_view MarkingKeys =
    "Append: A;  Overwrite: O;  Esc, Home, End, \x18, \x19, PgUp, PgDn;";

class BlockMarker {
 public:
  BlockMarker(Viewer& viewer, const UserFiles& files)
      : viewer_(viewer), files_(files), d_(viewer.currentDocument), screen_(viewer.screen()) {}

  void run() {
    // The block needs a line to start on. This comes before the values are kept, so that filling
    // it in does not count as a move in leave().
    if (d_.cursorLine == NoLine) d_.cursorLine = d_.top;
    const std::int32_t keptTop = d_.top;
    const std::int32_t keptBottom = d_.bottom;
    const std::int32_t keptCursor = d_.cursorLine;
    d_.markAnchor = d_.markFirst = d_.markLast = d_.cursorLine;
    if (d_.kind == DocKind::Screen) showScreenAsText();

    const int row = rowOf(d_.cursorLine);
    screen_.paintAttr(screen_.attrs.highlightAttr, row, 0, 79);
    screen_.refreshRows(row, 1);
    showStatusText(screen_, MarkingKeys);
    screen_.setCursorShape(CursorShape::Hidden);

    for (;;) {
      const int code = viewer_.keyboard().waitKey();
      if (viewer_.keyboard().endRequested() || code == key::Escape) break;
      if (code == 'A' || code == 'a' || code == 'O' || code == 'o') {
        writeClip(viewer_, files_, code);
        break;
      }
      move(code);
    }
    leave(keptTop, keptBottom, keptCursor);
  }

 private:
  // The page holds 24 of a screen image's 25 rows: the one with the cursor stays on it.
  void showScreenAsText() {
    if (d_.cursorLine == d_.last()) {
      d_.top = d_.first() + 1;
    } else {
      d_.bottom = d_.last() - 1;
    }
    d_.cursorActive = false;
    drawPage(viewer_);
    screen_.refreshRows(0, PageLines);
  }

  int rowOf(std::int32_t line) const {
    // The remainder keeps the sign of the difference, so a line above the top comes out negative
    // or 0 and is put on row 0.
    const int row = static_cast<int>(line - d_.top) % PageLines;
    return row < 0 ? 0 : row;
  }
  bool inBlock(std::int32_t line) const { return line >= d_.markFirst && line <= d_.markLast; }

  // Moves the cursor line through the reference c, then rebuilds the block. A step within the page
  // changes the look of just one line, so only that row is painted; all other moves redraw the
  // page. A key that cannot move beeps and leaves block and page alone.
  void move(int code) {
    std::int32_t& c = d_.cursorLine;
    const std::int32_t first = d_.first();
    const std::int32_t last = d_.last();
    bool full = true;
    std::int32_t paintLine = NoLine;
    std::uint8_t paintAttr = screen_.attrs.textAttr;
    switch (code) {
      case key::Up:
        if (c == first) return refuse();
        if (c == d_.top) {
          d_.top = d_.top - 1;
          // Counted anew from the top rather than lowered by one, because End can leave a page
          // with fewer lines than fit.
          d_.bottom = lineForward(d_, d_.top, PageLines - 1);
        } else {
          full = false;
          // At the block's first line, Up grows the block, so the line above is highlighted;
          // otherwise the block shrinks and the line being left turns plain. With anchor 10, Up
          // from 10 highlights 9, while Up from 12 clears 12 and leaves 10 to 11.
          paintLine = c == d_.markFirst ? c - 1 : c;
          if (c == d_.markFirst) paintAttr = screen_.attrs.highlightAttr;
        }
        --c;
        break;
      case key::Down:
        if (c == last) return refuse();
        if (c == d_.bottom) {
          ++d_.top;
          ++d_.bottom;
        } else {
          full = false;
          // The mirror of Up: with anchor 10, Down from 8 clears 8 and leaves 9 to 10.
          paintLine = c == d_.markLast ? c + 1 : c;
          if (c == d_.markLast) paintAttr = screen_.attrs.highlightAttr;
        }
        ++c;
        break;
      case key::Home:
        if (c == first) return refuse();
        // The first press goes to the top of the page, the next to the start of the document; End
        // works the same way downwards.
        if (c != d_.top) {
          c = d_.top;
        } else {
          c = d_.top = first;
          d_.bottom = lineForward(d_, first, PageLines - 1);
        }
        break;
      case key::End:
        if (c == last) return refuse();
        if (c != d_.bottom) {
          c = d_.bottom;
        } else {
          c = d_.bottom = last;
          d_.top = lineBack(d_, last, 12);
        }
        break;
      case key::PgUp:
        if (c == first) return refuse();
        if (d_.top == first) {
          c = first;
        } else {
          d_.top = lineBack(d_, d_.top, PageLines);
          d_.bottom = lineForward(d_, d_.top, PageLines - 1);
          // The cursor lands on the far edge of the new page, here the top and for PgDn the
          // bottom, so a growing block takes in the whole page.
          c = d_.top;
        }
        break;
      case key::PgDn:
        if (c == last) return refuse();
        if (d_.bottom == last) {
          c = last;
        } else {
          d_.top = d_.bottom + 1;
          d_.bottom = lineForward(d_, d_.top, PageLines - 1);
          c = d_.bottom;
        }
        break;
      default:
        return refuse();
    }
    // The cursor may stand on either side of the anchor, so the ends are put in order here.
    d_.markFirst = std::min(d_.markAnchor, c);
    d_.markLast = std::max(d_.markAnchor, c);
    if (full) {
      redrawBlockPage();
    } else {
      const int row = rowOf(paintLine);
      screen_.paintAttr(paintAttr, row, 0, 79);
      screen_.refreshRows(row, 1);
    }
  }

  void refuse() { viewer_.keyboard().beep(); }

  void redrawBlockPage() {
    const DisplayAttributes& a = screen_.attrs;
    screen_.fillCells(static_cast<std::uint16_t>(a.textAttr << 8 | ' '), 0, 0, PageLines * 80);
    int row = 0;
    for (std::int32_t l = d_.top; l != NoLine && l <= d_.bottom && row < PageLines; ++l, ++row) {
      const TextLine line = d_.line(l);
      // A line of 100 characters at offset 30 shows 70. One of 20 gives -10, clamped to 0, and
      // takes the empty text below, as substr throws for a start past the end.
      const int shown = std::clamp(line.length - d_.columnOffset, 0, 80);
      const std::string_view text =
          d_.columnOffset < line.length ? line.text.substr(static_cast<std::size_t>(d_.columnOffset)) : "";
      screen_.putText(text.substr(0, static_cast<std::size_t>(shown)), row, 0, 80,
                      inBlock(l) ? a.highlightAttr : a.textAttr);
    }
    screen_.refreshRows(0, PageLines);
  }

  void leave(std::int32_t keptTop, std::int32_t keptBottom, std::int32_t keptCursor) {
    if (d_.kind == DocKind::Screen) {
      // The page left out one row while marking, so the whole image is restored before a link is
      // looked for.
      d_.top = d_.first();
      d_.bottom = d_.last();
      firstVisibleLink(d_, viewer_.delimiters());
      if (!d_.cursorActive) d_.cursorLine = d_.first();
      redrawScreenDocument(viewer_);
      return;
    }
    // If the view ended where it began, the selected link and column offset stay as they were.
    // Otherwise a link is chosen for the new page and the columns follow it.
    if (d_.top != keptTop || d_.bottom != keptBottom || d_.cursorLine != keptCursor) {
      firstVisibleLink(d_, viewer_.delimiters());
      d_.columnOffset = columnWindow(d_.linkStart, d_.linkEnd);
    }
    redrawPage(viewer_);
  }

  Viewer& viewer_;
  const UserFiles& files_;
  Document& d_;
  Screen& screen_;
};

}  // namespace

void markBlock(Viewer& viewer, const UserFiles& files) {
  if (viewer.currentDocument.lines.empty()) {
    viewer.keyboard().beep();
    return;
  }
  BlockMarker(viewer, files).run();
}

// Any key but A or a overwrites the file. The block's ends must already be set in the document.
void writeClip(Viewer& viewer, const UserFiles& files, int key) {
  const PleaseWait wait(viewer.screen());
  const Document& d = viewer.currentDocument;
  const std::string clip = clipRecord(d, viewer.currentDir.path(), d.markFirst, d.markLast);
  const std::string_view name = pathTail(viewer.clipPath);
  if (key == 'A' || key == 'a') {
    const AppendResult result = appendRecord(viewer.clipPath, clip, files.services.fileFault);
    if (result == AppendResult::NotOpened) showMessage(viewer.console, name, FileNotFound);
    if (result == AppendResult::NotWritten) showMessage(viewer.console, name, WriteError);
    return;
  }
  // The result names the step that failed, or Done. Failing to open has its own message; every
  // other failed step is reported as a write error.
  const platform::FileStep failed = platform::replaceFile(viewer.clipPath, clip, files.services.fileFault);
  if (failed == platform::FileStep::Open) showMessage(viewer.console, name, FileNotFound);
  if (failed != platform::FileStep::Open && failed != platform::FileStep::Done) {
    showMessage(viewer.console, name, WriteError);
  }
}

}  // namespace viewer

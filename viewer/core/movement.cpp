/*
 * Carries out the cursor and page movements on the current document. Each command changes top,
 * bottom, cursorLine and the link columns first and draws afterwards, or beeps when there is
 * nowhere to go. The link commands look first in the rest of the cursor's line, then in other
 * lines up to one page beyond the current one, and turn the page without a cursor when that finds
 * nothing. top and bottom are both inclusive, which is why a page ends PageLines - 1 lines after
 * its top.
 */
#include "viewer/core/movement.h"

#include <algorithm>

#include "viewer/core/links.h"
#include "viewer/core/page.h"

namespace viewer {
namespace {

void refuse(Viewer& viewer) { viewer.keyboard().beep(); }

// The found link lies off the page: the page moves to the one holding it.
void showLinkOnNewPage(Viewer& viewer, std::int32_t top, std::int32_t bottom) {
  Document& d = viewer.currentDocument;
  if (d.kind == DocKind::Screen) {
    redrawScreenDocument(viewer);
    return;
  }
  // The callers search the rest of the current page before the neighbouring one, so the link may
  // still be on this page. Then top and bottom stay as they are and the arguments go unused.
  if (lineOnPage(d.cursorLine, d.top, d.bottom)) {
    showNewLink(viewer);
    return;
  }
  d.top = top;
  d.bottom = bottom;
  d.columnOffset = columnWindow(d.linkStart, d.linkEnd);
  redrawPage(viewer);
}

// No link within reach: the page moves without a cursor.
void movePageWithoutCursor(Viewer& viewer, std::int32_t top) {
  Document& d = viewer.currentDocument;
  d.top = top;
  // With the cursor off, the next nextLink starts at the top of this page and previousLink at its
  // bottom.
  takeLineWithoutLink(d, top);
  d.bottom = lineForward(d, top, PageLines - 1);
  d.columnOffset = 0;
  redrawPage(viewer);
}

}  // namespace

void previousLink(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  const Delimiters delimiters = viewer.delimiters();
  std::int32_t from = d.bottom;
  if (d.cursorActive) {
    const TextLine line = d.line(d.cursorLine);
    // The search resumes just left of the current link: with linkStart 10 it starts at column 9.
    // On a line without a link it starts just left of the visible columns.
    int column = d.linkStart >= 0 && d.linkEnd >= d.linkStart ? d.linkStart - 1 : d.columnOffset - 1;
    column = std::min(column, line.length - 1);
    const Span span = findLinkBackward(line.text, column, delimiters);
    if (span.found()) {
      d.linkStart = span.start;
      d.linkEnd = span.end;
      showNewLink(viewer);
      return;
    }
    from = d.cursorLine - 1;
  }
  // The search reaches back to the top of the page before this one, and that page is shown if the
  // link lies there.
  const std::int32_t previousTop = lineBack(d, d.top, PageLines);
  const LineSpan link = from >= 0 ? findLinkBackInLines(d, from, previousTop, delimiters) : LineSpan{};
  if (link.found()) {
    takeLink(d, link);
    showLinkOnNewPage(viewer, previousTop, lineForward(d, previousTop, PageLines - 1));
    return;
  }
  if (d.top == d.first()) return refuse(viewer);
  movePageWithoutCursor(viewer, previousTop);
}

void nextLink(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  const Delimiters delimiters = viewer.delimiters();
  std::int32_t from = d.top;
  int column = 0;
  if (d.cursorActive) {
    const TextLine line = d.line(d.cursorLine);
    // Resumes just after the trailing delimiter, so linkEnd 12 gives column 13; on a line without
    // a link the whole line is searched.
    column = d.linkStart >= 0 && d.linkEnd >= d.linkStart ? d.linkEnd + 1 : 0;
    const Span span = findLinkForward(line.text, column, line.length, delimiters);
    if (span.found()) {
      d.linkStart = span.start;
      d.linkEnd = span.end;
      showNewLink(viewer);
      return;
    }
    from = d.cursorLine + 1;
    column = 0;
  }
  const std::int32_t nextBottom = lineForward(d, d.bottom, PageLines);
  const LineSpan link = findLinkInLines(d, from, nextBottom, column, delimiters);
  if (link.found()) {
    takeLink(d, link);
    // When bottom is already the last line, bottom + 1 names no line, but a link found then is on
    // the current page and showLinkOnNewPage returns before using it.
    showLinkOnNewPage(viewer, d.bottom + 1, nextBottom);
    return;
  }
  if (d.bottom == d.last()) return refuse(viewer);
  movePageWithoutCursor(viewer, d.bottom + 1);
}

void cursorLineDown(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (!d.cursorActive) return cursorToTop(viewer);
  if (d.cursorLine == d.last()) return refuse(viewer);
  if (d.cursorLine == d.bottom) {
    // Moving top and bottom by one line each scrolls the page and keeps its length. The link must
    // be found before columnWindow is called, which works from the link's columns.
    d.top += 1;
    d.cursorLine += 1;
    d.bottom = d.cursorLine;
    firstLinkOfLine(d, viewer.delimiters());
    d.columnOffset = columnWindow(d.linkStart, d.linkEnd);
    redrawPage(viewer);
    return;
  }
  d.cursorLine += 1;
  firstLinkOfLine(d, viewer.delimiters());
  showNewLink(viewer);
}

void cursorLineUp(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (!d.cursorActive) return cursorToTop(viewer);
  if (d.cursorLine == d.first()) return refuse(viewer);
  if (d.cursorLine == d.top) {
    d.top -= 1;
    d.cursorLine = d.top;
    // Computed anew from top rather than reduced by one, because the page may be shorter than
    // PageLines, as endOfDocument can leave it.
    d.bottom = lineForward(d, d.top, PageLines - 1);
    firstLinkOfLine(d, viewer.delimiters());
    d.columnOffset = columnWindow(d.linkStart, d.linkEnd);
    redrawPage(viewer);
    return;
  }
  d.cursorLine -= 1;
  firstLinkOfLine(d, viewer.delimiters());
  showNewLink(viewer);
}

void firstPage(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (d.top == d.first()) return refuse(viewer);
  d.top = d.first();
  d.bottom = lineForward(d, d.top, PageLines - 1);
  firstLinkOnPage(viewer);
}

void endOfDocument(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (d.bottom == d.last()) return refuse(viewer);
  // Here bottom is fixed first and top is counted back from it, the reverse of the other page
  // commands. Both must be set before firstLinkOnPage, which receives only the viewer.
  d.bottom = d.last();
  d.top = lineBack(d, d.last(), 12);
  firstLinkOnPage(viewer);
}

void previousPage(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (d.top == d.first()) return refuse(viewer);
  d.top = lineBack(d, d.top, PageLines);
  // Derived from the new top, not from the old one, so a page near the start of the document is
  // still filled and may repeat lines of the page just left.
  d.bottom = lineForward(d, d.top, PageLines - 1);
  firstLinkOnPage(viewer);
}

void nextPage(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (d.bottom == d.last()) return refuse(viewer);
  // Pages follow each other without overlap. The check above ensures that a line after bottom
  // exists.
  d.top = d.bottom + 1;
  d.bottom = lineForward(d, d.top, PageLines - 1);
  firstLinkOnPage(viewer);
}

}  // namespace viewer

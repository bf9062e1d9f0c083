/*
 * Places the cursor in a document, derives the visible page and column window from it, and
 * composes the result in the screen's cells. The cursor line and link in the document come first,
 * since top, bottom and columnOffset are computed from them; the text is drawn next and the
 * highlight painted over it. The viewer's linkHighlight remembers the marked cells, so that a
 * later move can restore them. Drawing and refreshing are separate steps, and screen-image
 * documents branch off to functions of their own.
 */
#include "viewer/core/page.h"

#include <algorithm>
#include <array>
#include <string>

#include "viewer/core/links.h"
#include "viewer/core/open_document.h"
#include "viewer/core/text_search.h"

namespace viewer {
namespace {

constexpr std::uint8_t ArrowUp = 0x18;
constexpr std::uint8_t ArrowDown = 0x19;
constexpr std::uint8_t ArrowRight = 0x1A;
constexpr std::uint8_t ArrowLeft = 0x1B;
constexpr std::string_view KeyHint = "F1=HELP F6=MARK";
constexpr std::size_t StatusFieldWidth = 66;

// A cell holds its attribute in the high byte and its character in the low one: attribute 0x17
// gives 0x1720.
std::uint16_t blank(std::uint8_t attr) { return static_cast<std::uint16_t>(attr << 8 | ' '); }

void drawStatusRow(Viewer& viewer, bool lineCut) {
  const Document& d = viewer.currentDocument;
  Screen& screen = viewer.screen();
  const DisplayAttributes& a = screen.attrs;
  screen.fillCells(blank(a.textAttr), StatusRow, 0, 80);
  screen.fillCells(blank(a.statusAttr), StatusRow, 7, static_cast<int>(StatusFieldWidth));

  // Both numbers come from zero-based lines: with 24 lines a page, a bottom of 47 and a last line
  // of 50 give "Screen 2 of 3".
  std::string status = "Screen " + std::to_string(d.bottom / PageLines + 1) + " of " +
                       std::to_string(d.last() / PageLines + 1) + "  ";
  if (d.kind == DocKind::Glossary) status += "GLOSSARY.";
  status += pathTail(d.path);
  // A long name (host file names are long) stops at the end of the field, columns 7 to 72, so the
  // marks beside it stay readable; the key hint covers the end of the name.
  const std::string_view field = std::string_view(status).substr(0, StatusFieldWidth);
  screen.putText(field, StatusRow, 7, a.statusAttr);
  screen.putText(KeyHint, StatusRow, 58, a.statusAttr);

  const std::string up(2, static_cast<char>(ArrowUp)), down(2, static_cast<char>(ArrowDown));
  if (pagesBelowMarked(d)) screen.putText(down, StatusRow, PagesBelowColumn, a.statusAttr);
  if (pagesAboveMarked(d)) screen.putText(up, StatusRow, PagesAboveColumn, a.statusAttr);
  // A window moved right hides text at the left edge, whatever the lines on this page hold; the
  // mark at the right needs a line that drawPage really cut.
  if (d.columnOffset > 0) {
    screen.putText(std::string{'^', static_cast<char>(ArrowLeft)}, StatusRow, 0, a.statusAttr);
  }
  if (lineCut) {
    screen.putText(std::string{'^', static_cast<char>(ArrowRight)}, StatusRow, 78, a.statusAttr);
  }
}

}  // namespace

void showDocument(Viewer& viewer, std::string_view argument, const CursorPlace& place) {
  Document& d = viewer.currentDocument;
  if (d.kind == DocKind::Screen) {
    showScreenDocument(viewer, place);
    return;
  }
  // NoLine also serves as the sign that nothing has placed the cursor yet: a position past the
  // end, a search without a match or a place beyond the last line leaves it so, and the first page
  // is searched for a link below.
  d.cursorLine = NoLine;

  if (place.line < 0) {
    const LinkArgument wanted = readLinkArgument(argument);
    if (wanted.kind == LinkArgument::Kind::Position && wanted.position <= d.last()) {
      gotoLine(viewer, {wanted.position, -1, -1, true});
    } else if (wanted.kind == LinkArgument::Kind::Search) {
      // Stored before the search, so it replaces the earlier pattern even when nothing matches.
      viewer.searchPattern = std::string(wanted.pattern);
      const LineSpan match = findTextForward(d, d.first(), viewer.searchPattern, 0);
      if (match.found()) takeLink(d, match);
    }
  }
  if (place.line >= 0 && place.line <= d.last()) gotoLine(viewer, place);

  if (d.cursorLine == NoLine) {
    const LineSpan link = findLinkInLines(d, d.first(), lineForward(d, d.first(), PageLines - 1), 0,
                                          viewer.delimiters());
    if (link.found()) {
      takeLink(d, link);
    } else {
      takeLineWithoutLink(d, d.first());
    }
  }
  // Has to be set before drawPage, which cuts the lines and places the highlight by it.
  d.columnOffset = columnWindow(d.linkStart, d.linkEnd);
  placePage(d);
  drawPage(viewer);
  viewer.screen().setCursorShape(CursorShape::Hidden);
}

void gotoLine(Viewer& viewer, const CursorPlace& place) {
  Document& d = viewer.currentDocument;
  d.cursorLine = lineForward(d, d.first(), place.line);
  const TextLine line = d.line(d.cursorLine);
  const Delimiters delimiters = viewer.delimiters();
  const int start = place.linkStart;
  const int end = place.linkEnd;
  // The range is checked before any character is read, as the place may not fit this line. A link
  // at 10 to 15 needs the leading delimiter at 10, the trailing one at 15 and a line of at least
  // 16 columns.
  if (start >= 0 && start < end && end < line.length &&
      line.at(start) == static_cast<unsigned char>(delimiters.leading) &&
      line.at(end) == static_cast<unsigned char>(delimiters.trailing)) {
    d.linkStart = start;
    d.linkEnd = end;
    d.cursorActive = true;
  } else {
    firstLinkOfLine(d, delimiters);
    d.cursorActive = place.cursorActive;
  }
}

std::int32_t pageStart(const Document& document, std::int32_t line) {
  return line < 0 ? NoLine : lineBack(document, line, line % PageLines);
}

std::int32_t pageEnd(const Document& document, std::int32_t line) {
  return line < 0 ? NoLine : lineForward(document, line, PageLines - 1 - line % PageLines);
}

void placePage(Document& document) {
  document.top = pageStart(document, document.cursorLine);
  document.bottom = pageEnd(document, document.cursorLine);
}

void drawPage(Viewer& viewer) {
  const Document& d = viewer.currentDocument;
  Screen& screen = viewer.screen();
  // Blanked first, because short lines write only their own columns and would leave old text
  // beside them.
  screen.fillCells(blank(screen.attrs.textAttr), 0, 0, PageLines * 80);
  bool lineCut = false;
  if (d.top >= 0) {
    for (std::int32_t l = d.top, row = 0; l <= d.bottom && row < PageLines; ++l, ++row) {
      const TextLine line = d.line(l);
      int n = line.length - d.columnOffset;
      // The line ends left of the window. Going on would take a substring from beyond its text.
      if (n <= 0) continue;
      // A line of 130 columns in a window at 32 has 98 left: 80 are drawn and lineCut is set.
      if (n > 80) {
        n = 80;
        lineCut = true;
      }
      screen.putText(line.text.substr(static_cast<std::size_t>(d.columnOffset)), row, 0, n,
                     screen.attrs.textAttr);
    }
  }
  if (!d.statusOff) drawStatusRow(viewer, lineCut);
  markLink(viewer);
}

void redrawPage(Viewer& viewer) {
  drawPage(viewer);
  viewer.screen().refreshAll();
}

void markLink(Viewer& viewer) {
  const Document& d = viewer.currentDocument;
  if (!d.cursorActive) {
    viewer.linkHighlight = {};
    return;
  }
  const int row = d.cursorLine - d.top;
  int first = 0;
  int last = 79;
  // Document columns become screen columns: in a window at 32, a link at 40 to 50 is marked at 8
  // to 18. Without a link, or with one that starts left of the window, the whole row is marked.
  if (d.linkStart >= d.columnOffset && d.linkEnd >= d.columnOffset) {
    first = d.linkStart - d.columnOffset;
    last = d.linkEnd - d.columnOffset;
  }
  viewer.linkHighlight = {row, first, last};
  viewer.screen().paintAttr(viewer.screen().attrs.highlightAttr, row, first, last);
}

// Paints the cells of h in attr, without a refresh; false when h names no cells on the screen.
bool paintHighlightBack(Viewer& viewer, LinkHighlight h, std::uint8_t attr) {
  if (h.row < 0 || h.row > 24 || h.firstColumn < 0 || h.firstColumn > 79 ||
      h.lastColumn < h.firstColumn || h.lastColumn > 79) {
    return false;
  }
  viewer.screen().paintAttr(attr, h.row, h.firstColumn, h.lastColumn);
  return true;
}

void unmarkLink(Viewer& viewer, LinkHighlight h, std::uint8_t attr) {
  if (paintHighlightBack(viewer, h, attr)) viewer.screen().refreshRows(h.row, 1);
}

// The page and its column window must already be the right ones, as only attributes change here.
// The old cells are painted back before the new ones are marked, so that the new highlight
// survives where the two overlap.
void moveHighlight(Viewer& viewer) {
  const LinkHighlight before = viewer.linkHighlight;
  const bool paintedBack = paintHighlightBack(viewer, before, viewer.screen().attrs.textAttr);
  markLink(viewer);
  // A move along one row sends that row once, with both changes, rather than twice.
  const int row = viewer.linkHighlight.row;
  if (paintedBack && before.row != row) viewer.screen().refreshRows(before.row, 1);
  if (row >= 0) viewer.screen().refreshRows(row, 1);
}

// Neighbouring windows share 48 columns, so a link at 75 to 85, cut by window 0, fits in window
// 32. A link too wide for every window goes by its start: 100 to 200 gives 100 / 32 = 3, which is
// window 96.
int columnWindow(int start, int end) {
  if (start == -1 || end == -1) return 0;
  for (int window = 0; window <= 192; window += 32) {
    if (start >= window && end >= window && start <= window + 79 && end <= window + 79) return window;
  }
  constexpr std::array<int, 8> byStart = {0, 32, 64, 96, 128, 160, 192, 192};
  return start >= 224 || start < 0 ? 192 : byStart[static_cast<std::size_t>(start / 32)];
}

void firstLinkOnPage(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  const LineSpan link = findLinkInLines(d, d.top, d.bottom, 0, viewer.delimiters());
  if (link.found()) {
    takeLink(d, link);
  } else {
    takeLineWithoutLink(d, d.top);
  }
  // The new link may need another window, so the whole page is redrawn.
  d.columnOffset = columnWindow(d.linkStart, d.linkEnd);
  redrawPage(viewer);
}

void cursorToTop(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  d.cursorLine = d.top;
  firstLinkOfLine(d, viewer.delimiters());
  showNewLink(viewer);
}

bool pagesBelowMarked(const Document& document) { return document.bottom != document.last(); }

// A document of a single page gets neither mark, as its top is the first line and its bottom the
// last.
bool pagesAboveMarked(const Document& document) {
  return document.bottom == document.last() && document.top != document.first();
}

// NoLine is refused separately: on a page whose top and bottom are both NoLine, the range test
// alone would accept it.
bool lineOnPage(std::int32_t line, std::int32_t top, std::int32_t bottom) {
  return line >= top && line <= bottom && line != NoLine;
}

void showNewLink(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  if (d.kind == DocKind::Screen) {
    redrawScreenDocument(viewer);
    return;
  }
  const int window = columnWindow(d.linkStart, d.linkEnd);
  if (window == d.columnOffset) {
    moveHighlight(viewer);
  } else {
    d.columnOffset = window;
    redrawPage(viewer);
  }
}

void showScreenDocument(Viewer& viewer, const CursorPlace& place) {
  Document& d = viewer.currentDocument;
  // The whole document is one page without scrolling, so line numbers and columns serve directly
  // as screen positions.
  d.columnOffset = 0;
  d.top = d.first();
  d.bottom = d.last();
  if (place.line < 0 || place.line > d.last()) {
    const LineSpan link = findLinkInLines(d, d.first(), d.last(), 0, viewer.delimiters());
    if (link.found()) {
      takeLink(d, link);
    } else {
      takeLineWithoutLink(d, d.first());
    }
  } else {
    gotoLine(viewer, place);
  }
  drawScreenDocument(viewer);
}

void drawScreenDocument(Viewer& viewer) {
  Document& d = viewer.currentDocument;
  Screen& screen = viewer.screen();
  // Copying the loaded image afresh also removes the blinking of the link marked before.
  screen.image = d.loadedImage;
  if (!d.cursorActive) {
    viewer.linkHighlight = {};
    return;
  }
  const int row = d.cursorLine;
  int first = d.linkStart;
  int last = d.linkEnd;
  if (first < 0 || last < first || last > 79) {
    first = 0;
    last = 79;
  }
  viewer.linkHighlight = {row, first, last};
  // An empty line has no characters that could be seen blinking, so a block cursor at its start
  // shows the place instead.
  if (d.line(d.cursorLine).length < 1) {
    screen.setCursor(row, 0, CursorShape::Block);
    return;
  }
  screen.setCursorShape(CursorShape::Hidden);
  for (int column = first; column <= last; ++column) {
    // Only the blink bit is added; the image's own colours stay.
    screen.image.attribute(row, column) |= platform::BlinkBit;
  }
}

void redrawScreenDocument(Viewer& viewer) {
  drawScreenDocument(viewer);
  viewer.screen().refreshAll();
}

}  // namespace viewer

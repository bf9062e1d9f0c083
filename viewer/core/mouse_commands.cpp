/*
 * Turns mouse events into the actions the keyboard already has. The wheel and the status row
 * arrows go through dispatchKey, while a click on a page is mapped by linkAtCell to a link, which
 * is made current and then followed. Pictures are handled first, through a hook, because their hot
 * spots are not text links.
 */
#include "viewer/core/mouse_commands.h"

#include "viewer/core/command_loop.h"
#include "viewer/core/follow_link.h"
#include "viewer/core/page.h"

namespace viewer {
namespace {

bool withinTwo(int column, int first) { return column == first || column == first + 1; }

// Only the arrows that are shown act: a click where none is drawn is a click on nothing.
void clickStatusRow(Viewer& viewer, int column) {
  const Document& d = viewer.currentDocument;
  if (d.kind != DocKind::Text && d.kind != DocKind::Glossary) return;
  if (withinTwo(column, PagesBelowColumn) && pagesBelowMarked(d)) {
    dispatchKey(viewer, key::PgDn);
  } else if (withinTwo(column, PagesAboveColumn) && pagesAboveMarked(d)) {
    dispatchKey(viewer, key::PgUp);
  }
}

void clickPicture(Viewer& viewer, int row, int column) {
  if (viewer.hooks.selectPictureRegionAt && viewer.hooks.selectPictureRegionAt(viewer, row, column)) {
    followLink(viewer);
  }
}

void click(Viewer& viewer, int row, int column) {
  Document& d = viewer.currentDocument;
  if (d.kind == DocKind::Picture) {
    clickPicture(viewer, row, column);
    return;
  }
  if (const auto link = linkAtCell(d, row, column, viewer.delimiters())) {
    // followLink is given only the viewer, so the clicked link must be the document's current one
    // before the call.
    takeLink(d, *link);
    showNewLink(viewer);
    followLink(viewer);
    return;
  }
  // In a screen image this row belongs to the image, so it has no arrows to click.
  if (row == StatusRow && d.kind != DocKind::Screen) clickStatusRow(viewer, column);
}

}  // namespace

std::optional<LineSpan> linkAtCell(const Document& document, int row, int column, Delimiters d) {
  // A screen image shows its own 25 rows; a page has the status row beneath its lines.
  const int rows = document.kind == DocKind::Screen ? platform::ScreenRows : PageLines;
  if (row < 0 || row >= rows || column < 0 || column >= platform::ScreenColumns || document.top < 0) {
    return std::nullopt;
  }
  const std::int32_t lineIndex = document.top + row;
  // A short page leaves rows beneath its last line, and those hold no link.
  if (lineIndex > document.bottom) return std::nullopt;
  const TextLine line = document.line(lineIndex);
  const int at = document.columnOffset + column;
  // The scan starts at column 0 rather than columnOffset, so a link that begins left of the window
  // is still hit by its visible part. With columnOffset 10, a click in column 5 tests text column
  // 15. Both delimiters count as part of the link.
  for (Span span = findLinkForward(line.text, 0, line.length, d); span.found() && span.start <= at;
       span = findLinkForward(line.text, span.end + 1, line.length, d)) {
    if (at <= span.end) return LineSpan{lineIndex, span};
  }
  return std::nullopt;
}

void dispatchMouse(Viewer& viewer, const platform::MouseEvent& event) {
  switch (event.action) {
    case platform::MouseAction::Click: click(viewer, event.row, event.column); break;
    case platform::MouseAction::WheelUp: dispatchKey(viewer, key::Up); break;
    case platform::MouseAction::WheelDown: dispatchKey(viewer, key::Down); break;
  }
}

}  // namespace viewer

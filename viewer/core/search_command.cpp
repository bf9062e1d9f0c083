#include "viewer/core/search_command.h"

#include "viewer/console/line_input.h"
#include "viewer/core/links.h"
#include "viewer/core/page.h"
#include "viewer/core/text_search.h"

namespace viewer {

void searchCommand(Viewer& viewer, int code) {
  std::string typed;
  if (readLine(viewer.console, viewer.searchPattern, typed, "Search:") == key::Escape) return;
  viewer.searchPattern = typed;

  Document& d = viewer.currentDocument;
  const bool onSpan = d.cursorActive && d.linkStart >= 0 && d.linkEnd >= 0;
  LineSpan match;
  if (code == 'F' || code == 'f') {
    match = findTextForward(d, d.cursorLine, viewer.searchPattern, onSpan ? d.linkEnd + 1 : 0);
  } else {
    const std::int32_t line = d.cursorActive ? d.cursorLine : d.bottom;
    const int from = d.cursorActive && onSpan ? d.linkStart - 1 : d.line(line).stored - 1;
    match = findTextBackward(d, line, viewer.searchPattern, from);
  }
  if (!match.found()) {
    viewer.keyboard().beep();
    return;
  }

  takeLink(d, match);
  const int window = columnWindow(d.linkStart, d.linkEnd);
  if (window == d.columnOffset && lineOnPage(match.line, d.top, d.bottom)) {
    moveHighlight(viewer);
    return;
  }
  d.columnOffset = window;
  d.top = pageStart(d, match.line);
  d.bottom = lineForward(d, d.top, PageLines - 1);
  redrawPage(viewer);
}

}  // namespace viewer

#include "viewer/core/search_command.h"

#include "viewer/console/line_input.h"
#include "viewer/core/links.h"
#include "viewer/core/long_step.h"
#include "viewer/core/page.h"
#include "viewer/core/text_search.h"

namespace viewer {
namespace {

// The pieces of SearchPieceLines lines (a few megabytes each) searched before "Please Wait" shows.
constexpr int QuietSearchPieces = 4;

}  // namespace

void searchCommand(Viewer& viewer, int code) {
  std::string typed;
  if (readLine(viewer.console, viewer.searchPattern, typed, "Search:") == key::Escape) return;
  viewer.searchPattern = typed;

  Document& d = viewer.currentDocument;
  const bool onSpan = d.cursorActive && d.linkStart >= 0 && d.linkEnd >= 0;
  LineSpan match;
  bool stopped = false;
  {
    // Gone before the page is drawn, so that the status row it puts back is the page's own.
    LongStep step(viewer, QuietSearchPieces);
    const SearchStop stop = [&step] { return step.stopRequested(); };
    if (code == 'F' || code == 'f') {
      match = findTextForward(d, d.cursorLine, viewer.searchPattern, onSpan ? d.linkEnd + 1 : 0, stop);
    } else {
      const std::int32_t line = d.cursorActive ? d.cursorLine : d.bottom;
      const int from = d.cursorActive && onSpan ? d.linkStart - 1 : d.line(line).stored - 1;
      match = findTextBackward(d, line, viewer.searchPattern, from, stop);
    }
    stopped = step.stopped();
  }
  // A search the user stopped is no failure: nothing to refuse.
  if (!match.found()) {
    if (!stopped) viewer.keyboard().beep();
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

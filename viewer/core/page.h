// The page display: up to 24 lines of the document on rows 0 to 23, the status row beneath, and the
// current link (or the whole cursor line) in highlightAttr. A screen-image document fills all 25
// rows with its own image, its current link blinking.
#pragma once

#include <cstdint>
#include <string_view>

#include "viewer/core/viewer.h"

namespace viewer {

// Chooses the cursor line and the page of a document just opened or restored, and draws it
// without refreshing. A place on a line (going back) puts the cursor there, on its link while the
// line still holds it; otherwise the argument of the link that led here places the cursor, and
// failing that the first link of the first page.
void showDocument(Viewer& viewer, std::string_view argument = {}, const CursorPlace& place = {});
// The cursor on place's line: on its link when both delimiters are still there, else on the first
// link of the line, shown as place says.
void gotoLine(Viewer& viewer, const CursorPlace& place);
void placePage(Document& document);
std::int32_t pageStart(const Document& document, std::int32_t line);
std::int32_t pageEnd(const Document& document, std::int32_t line);

void drawPage(Viewer& viewer);
void redrawPage(Viewer& viewer);
void markLink(Viewer& viewer);
void unmarkLink(Viewer& viewer, LinkHighlight highlight, std::uint8_t attr);
void moveHighlight(Viewer& viewer);
// The first of 0, 32, ..., 192 whose 80 columns hold start and end; 0 for no link.
int columnWindow(int start, int end);
void firstLinkOnPage(Viewer& viewer);
void cursorToTop(Viewer& viewer);
bool lineOnPage(std::int32_t line, std::int32_t top, std::int32_t bottom);
// Whether the status row shows the arrows that tell of a page below (columns 3 and 4) or, on the
// last page, of pages above (columns 75 and 76).
bool pagesBelowMarked(const Document& document);
bool pagesAboveMarked(const Document& document);
inline constexpr int PagesBelowColumn = 3;
inline constexpr int PagesAboveColumn = 75;
// After the cursor moved to a new link: the highlight moves, or the page is redrawn when the link
// needs another column window.
void showNewLink(Viewer& viewer);

void showScreenDocument(Viewer& viewer, const CursorPlace& place);
void drawScreenDocument(Viewer& viewer);
void redrawScreenDocument(Viewer& viewer);

}  // namespace viewer

// The mouse in the command loop. A click on a link highlights and follows it, as Enter would; a
// click on a hot spot of a picture makes it current and follows it; a click on the arrows of the
// status row turns the page as PgDn (columns 3 and 4) or PgUp (75 and 76) would; the wheel moves
// as Up and Down do. A click on anything else does nothing, not even a beep: it asked for nothing,
// as a click between the links of a page in lynx or less.
#pragma once

#include <optional>

#include "platform/terminal/input_event.h"
#include "viewer/core/links.h"
#include "viewer/core/viewer.h"

namespace viewer {

void dispatchMouse(Viewer& viewer, const platform::MouseEvent& event);

// The link shown in the cell at row, column of a text, glossary or screen-image page; none when
// the cell shows no part of a link.
std::optional<LineSpan> linkAtCell(const Document& document, int row, int column, Delimiters d);

}  // namespace viewer

// Word selection mode (G, g, W, w): any word of the page can be highlighted in place of the current
// link, moved word by word, line by line and page by page, and looked up with Enter. The selected
// word lives in the document's cursor fields and is drawn as a current link would be, while the
// status row shows the mode's prompt.
#pragma once

#include "viewer/core/viewer.h"
#include "viewer/glossary/glossary.h"

namespace viewer::glossary {

inline constexpr std::string_view WordSelectionPrompt =
    "Select: \x18, \x19, \x1a, \x1b, Home, End, PgUp PgDn.  Done: ESC.  Lookup: Enter.";

// The whole mode. True when it ended with a lookup whose entry is now on screen.
bool wordSelection(Viewer& viewer, Glossary& glossary);

}  // namespace viewer::glossary

/*
 * Picks the way back to the display by the kind of the current document.
 */
#include "viewer/userfiles/redisplay.h"

#include "viewer/core/page.h"

namespace viewer {

void redisplayDocument(Viewer& viewer) {
  Document& document = viewer.currentDocument;
  switch (document.kind) {
    case DocKind::Screen:
      redrawScreenDocument(viewer);
      break;
    case DocKind::Text:
    case DocKind::Glossary:
      redrawPage(viewer);
      break;
    case DocKind::Picture:
      // The hook is optional: without it a picture is not drawn again.
      if (viewer.hooks.showPictureAgain) viewer.hooks.showPictureAgain(viewer);
      break;
    // With no document there is nothing to draw from, so the screen's present contents are
    // refreshed.
    case DocKind::None:
      viewer.screen().refreshAll();
      break;
  }
}

}  // namespace viewer

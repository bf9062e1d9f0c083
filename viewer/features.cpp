/*
 * Passes one table of hooks to four installers in turn, each adding its own handlers; the
 * pictures' installer also takes the graphics setup.
 */
#include "viewer/features.h"

#include "viewer/glossary/glossary.h"
#include "viewer/outside/outside.h"
#include "viewer/picture/pictures.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

void installFeatures(Viewer& viewer, const platform::pictures::GraphicsSetup& graphics) {
  installUserFiles(viewer.hooks);
  installGlossary(viewer.hooks);
  installPictures(viewer.hooks, graphics);
  installOutside(viewer.hooks);
}

}  // namespace viewer

#include "viewer/features.h"

#include "viewer/glossary/glossary.h"
#include "viewer/outside/outside.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

void installFeatures(Viewer& viewer) {
  installUserFiles(viewer.hooks);
  installGlossary(viewer.hooks);
  installOutside(viewer.hooks);
}

}  // namespace viewer

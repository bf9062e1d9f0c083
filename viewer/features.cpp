#include "viewer/features.h"

#include "viewer/userfiles/user_files.h"

namespace viewer {

void installFeatures(Viewer& viewer, platform::CursesTerminal& terminal) {
  (void)terminal;
  installUserFiles(viewer.hooks);
}

}  // namespace viewer

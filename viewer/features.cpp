#include "viewer/features.h"

namespace viewer {

void installFeatures(Viewer& viewer, platform::CursesTerminal& terminal) {
  (void)viewer;
  (void)terminal;
}

}  // namespace viewer

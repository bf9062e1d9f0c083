// Printing (P): the document's name, an empty line, every line as it is held, and a form feed,
// handed to the printer service in one stream. Esc or Ctrl+C while "Please Wait" shows stops the
// printing. A printer command that cannot be started, or that fails, is reported.
#pragma once

#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

void printDocument(Viewer& viewer, const UserFiles& files);

}  // namespace viewer

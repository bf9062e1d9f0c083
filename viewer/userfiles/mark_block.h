// Marking and clipping (F5): the cursor keys stretch a block of whole lines from the line where
// marking began, shown in the highlight colour; A appends it to CLIP.TXT, O makes it the whole of
// CLIP.TXT, Esc leaves without writing. The page is then shown again.
#pragma once

#include "viewer/core/viewer.h"
#include "viewer/userfiles/user_files.h"

namespace viewer {

void markBlock(Viewer& viewer, const UserFiles& files);

// Writes the block markFirst..markLast: key A or a appends it, O or o replaces the file by it.
// The old clip file stays as it was when the new one cannot be written.
void writeClip(Viewer& viewer, const UserFiles& files, int key);

}  // namespace viewer

// The files of a folder tree, for a tool that looks at a whole document set.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The regular files below root (root itself not included), as paths relative to it, sorted.
// Symbolic links are not followed, so a link out of the tree leads nowhere; names beginning with
// "." are left out, with everything below them.
std::vector<std::string> regularFilesBelow(const std::string& root);

}  // namespace platform

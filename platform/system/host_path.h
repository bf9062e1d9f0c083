// Names from a DOS-era document set on a Unix file system: "\" separates components like "/", and a
// component that does not exist in its exact case is looked up without regard to letter case, so a
// set that names CHAPTER2.TXT finds chapter2.txt and the other way round.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/directory_handle.h"

namespace platform {

// The name with every backslash read as a slash.
std::string slashPath(std::string_view name);

// The existing path that name refers to: name itself when it exists as written, else the path
// whose components match name's without regard to ASCII letter case (the first match in directory
// order wins). When nothing matches, the slashed name unchanged, so the caller's open fails.
// A relative name is taken against the process's directory: for the programs that never move
// from where they started (the quiz, the tools).
std::string resolvePath(std::string_view name);
// The same with a relative name taken against directory; the result is then relative to it too.
std::string resolvePath(const DirectoryHandle& directory, std::string_view name);

}  // namespace platform

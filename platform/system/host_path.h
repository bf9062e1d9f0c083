// Names from a DOS-era document set on a Unix file system: "\" separates components like "/", and a
// component that does not exist in its exact case is looked up without regard to letter case, so a
// set that names CHAPTER2.TXT finds chapter2.txt and the other way round.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name with every backslash read as a slash.
std::string slashPath(std::string_view name);

// The existing path that name refers to: name itself when it exists as written, else the path
// whose components match name's without regard to ASCII letter case (the first match in directory
// order wins). When nothing matches, the slashed name unchanged, so the caller's open fails.
std::string resolvePath(std::string_view name);

}  // namespace platform

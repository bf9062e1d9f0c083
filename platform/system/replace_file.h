// Rewriting a whole file so that it is never found half written: the new bytes go to a temporary
// file beside the old one, are synced to disk, and the temporary file is renamed over the old one.
// A failure at any step (a full disk, a crash, a kill) leaves the old file exactly as it was, and
// a temporary file left by a kill is cleared away by the next replace beside it.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/file_fault.h"

namespace platform {

// What to do when no temporary file can be made beside the target (a directory we may not write
// holding a file we may).
enum class WhenNoTemporary {
  Fail,            // leave the file as it is
  RewriteInPlace,  // empty the file and write it again; the old bytes are put back on a failure
};

// Replaces the regular file at path (or creates it) with bytes, keeping the old file's
// permissions. Only the name path is replaced: a symbolic link or anything but a regular file at
// path, or a file the user may not write, is left alone and gives FileStep::Open.
// Returns FileStep::Done, or the step that failed; the temporary file is then gone again.
FileStep replaceFile(const std::string& path, std::string_view bytes, const FileFault& fault = {},
                     WhenNoTemporary whenNoTemporary = WhenNoTemporary::Fail);

}  // namespace platform

// Rewriting a whole file so that it is never found half written: the new bytes go to a temporary
// file beside the old one, are synced to disk, and the temporary file is renamed over the old one.
// A failure at any step (a full disk, a crash, a kill) leaves the old file exactly as it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/file_fault.h"

namespace platform {

// Replaces the file at path (or creates it) with bytes, keeping the old file's permissions. A file
// that may not be written is left alone, as opening it for writing would fail.
// Returns FileStep::Done, or the step that failed; the temporary file is then gone again.
FileStep replaceFile(const std::string& path, std::string_view bytes, const FileFault& fault = {});

}  // namespace platform

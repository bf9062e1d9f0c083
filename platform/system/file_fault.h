// The steps of writing a file, named so that a test can make any one of them fail the way a full
// disk or a lost server makes it fail, and check that nothing the user had is lost.
#pragma once

#include <functional>

namespace platform {

// Open is opening or making the file that takes the new bytes: for a replace, the temporary file
// beside the target.
enum class FileStep { Open, Write, Sync, Close, Rename, Done };

// Asked before each step; true makes that step fail. A failed Write has written about half of
// its bytes first, as a disk that fills up in the middle of a write does.
using FileFault = std::function<bool(FileStep)>;

inline bool injectedFailure(const FileFault& fault, FileStep step) { return fault && fault(step); }

}  // namespace platform

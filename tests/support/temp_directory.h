// The scratch directory of the in-process tests. Nothing here changes the process's working
// directory: a test starts its reader in the directory instead.
#pragma once

#include "tests/support/dos_text.h"
#include "tests/support/scratch_directory.h"

namespace testing_support {

using TempDirectory = ScratchDirectory;

}  // namespace testing_support

// The real-terminal tests' scratch directories and DOS text are those of every test library.
#pragma once

#include "tests/support/dos_text.h"
#include "tests/support/scratch_directory.h"

namespace e2e {

using testing_support::dosText;
using testing_support::ScratchDirectory;

}  // namespace e2e

// A scratch directory for one test, made the working directory while it lives and removed after.
#pragma once

#include <string>

#include "tests/support/dos_text.h"
#include "tests/support/scratch_directory.h"

namespace testing_support {

class TempDirectory : public ScratchDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace testing_support

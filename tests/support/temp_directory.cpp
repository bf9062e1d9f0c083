#include "tests/support/temp_directory.h"

#include <filesystem>
#include <system_error>

namespace testing_support {

TempDirectory::TempDirectory() : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path());
}

// The directory is left before the base class removes it.
TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace testing_support

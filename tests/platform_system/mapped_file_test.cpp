// A mapped file shows the bytes a read gives; a file with nothing to map gives no mapping.
#include "platform/system/mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

TEST(MappedFile, ShowsTheFileAsItWasOpenedOrNothingForAnEmptyOne) {
  TempDirectory dir;
  std::string bytes(70000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  dir.write("GLOSSARY.IDX", bytes);
  dir.write("EMPTY.IDX", "");
  const auto file = InputFile::open(dir.path() + "/GLOSSARY.IDX");
  ASSERT_TRUE(file);
  const auto mapped = MappedFile::map(*file);
  ASSERT_TRUE(mapped);
  EXPECT_EQ(std::string(mapped->bytes().begin(), mapped->bytes().end()), bytes);

  const auto empty = InputFile::open(dir.path() + "/EMPTY.IDX");
  ASSERT_TRUE(empty);
  EXPECT_EQ(MappedFile::map(*empty), nullptr);
}

}  // namespace
}  // namespace platform

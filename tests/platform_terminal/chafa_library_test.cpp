// The picture library is opened only when a picture is drawn, so what a missing or broken one
// says is what the person reading sees.
#include "platform/terminal/chafa_library.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace platform {
namespace {

std::string failureOf(const std::string& name) {
  try {
    openChafaLibrary(name);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "";
}

TEST(ChafaLibrary, TheInstalledOneGivesEveryFunction) {
  const ChafaLibrary chafa = openChafaLibrary();
  ChafaSymbolMap* symbols = chafa.symbolMapNew();
  ASSERT_NE(symbols, nullptr);
  chafa.symbolMapUnref(symbols);
  EXPECT_NE(chafa.stringFree, nullptr);
}

TEST(ChafaLibrary, AMissingOneIsNamedWithTheReason) {
  const std::string message = failureOf("libchafa-not-installed.so.0");
  EXPECT_EQ(message.rfind("pictures need libchafa-not-installed.so.0, which cannot be used: ", 0), 0u) << message;
  EXPECT_NE(message.find("No such file"), std::string::npos) << message;
}

TEST(ChafaLibrary, ALibraryWithoutItsFunctionsIsRefused) {
  EXPECT_EQ(failureOf("libm.so.6"), "pictures need libm.so.6, which cannot be used: chafa_term_info_new is missing");
}

}  // namespace
}  // namespace platform

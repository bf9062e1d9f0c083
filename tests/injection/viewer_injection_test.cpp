// The reader on a pseudo-terminal, showing hostile documents, names and settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/injection/hostile_text.h"
#include "tests/injection/pty_program.h"
#include "tests/support/dos_text.h"
#include "tests/support/scratch_directory.h"

namespace injection {
namespace {

using testing_support::ScratchDirectory;

TEST(ViewerInjection, ScreenImageOfEveryByte) {
  ScratchDirectory dir;
  std::string characters = allBytes() + allHostileSequences();
  while (characters.size() < 2000) characters += characters;
  characters.resize(2000);
  std::string image;
  for (const char c : characters) image += std::string{c, '\x07'};
  dir.write("START.TXT", image);
  TerminalEmulator emulator(25, 80);
  PtyProgram viewer({.command = {VIEWER_PROGRAM}, .directory = dir.path()}, emulator);
  ASSERT_TRUE(viewer.waitForKeyWait()) << emulator.dump();
  std::cerr << emulator.dump();
  EXPECT_THAT(emulator.findings(), testing::IsEmpty());
  EXPECT_TRUE(showsGlyphs(emulator, 0, 0, glyphsOf(characters.substr(0, 24 * 80))));
  viewer.send("q");
  viewer.waitForKeyWait();
  std::cerr << emulator.dump();
}

}  // namespace
}  // namespace injection

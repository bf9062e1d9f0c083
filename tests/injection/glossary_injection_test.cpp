// The glossary index builder's messages and the reader's lookup, on a glossary of attacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/injection/hostile_text.h"
#include "tests/injection/pty_program.h"
#include "tests/support/dos_text.h"
#include "tests/support/scratch_directory.h"

namespace injection {
namespace {

using testing_support::dosText;
using testing_support::ScratchDirectory;

// Both checks are needed: the findings tell what the terminal was asked to do, the cells what
// reached the screen. The emulator is not const because findings() also collects the replies it
// has waiting.
void expectClean(TerminalEmulator& emulator) {
  EXPECT_THAT(emulator.findings(), testing::IsEmpty()) << emulator.dump();
  EXPECT_TRUE(showsOnlyGlyphs(emulator));
}

// Entries whose headwords, keys and text are attacks, and lines the builder must complain of.
std::string hostileGlossary() {
  // The literals are split after a hex escape because C++ would otherwise read a following digit,
  // such as the 6 of "6n", as part of the escape.
  std::string text = "HOSTILE\tan entry of attacks: \033]2;owned\007 \xc2\x9b" "6n \x9d" "0;x\x9c\n";
  text += "  \033]52;c;eA==\007 \033P$qm\033\\ \033_Gi=1\033\\ \033[21t \033]8;;http://x/\033\\link\n";
  text += "\033]2;KEY\007:an entry whose key is an attack\n";
  text += "\xc2\x9b" "6n\x9d" "0;x\x9c\033]0;a key far too long for the index\007  text\n";
  text += "\t\033]0;a continuation with no headword before it\007\n";
  return dosText(text);
}

std::optional<ExitStatus> buildIndex(const ScratchDirectory& dir, TerminalEmulator& emulator,
                                     std::vector<std::string> arguments = {}) {
  // The program goes in front because the first element is both the path that is run and its
  // argv[0].
  arguments.insert(arguments.begin(), GLOSSARY_INDEX_PROGRAM);
  PtyProgram builder({.command = arguments, .directory = dir.path()}, emulator);
  return builder.waitForExit();
}

TEST(GlossaryInjection, BuilderMessagesOnAHostileGlossary) {
  ScratchDirectory dir;
  dir.write("GLOSSARY.TXT", hostileGlossary());
  TerminalEmulator emulator(25, 80);
  const auto status = buildIndex(dir, emulator);
  ASSERT_TRUE(status) << emulator.dump();
  expectClean(emulator);
  // The bad lines must not stop the builder: an index is still expected.
  EXPECT_TRUE(dir.exists("GLOSSARY.IDX")) << emulator.dump();
}

TEST(GlossaryInjection, BuilderMessagesOnHostileFileNames) {
  ScratchDirectory dir;
  const std::string name = "\033]2;owned\007\xc2\x9b" "6n\x9d" "0;x\x9c\033[21t";
  TerminalEmulator emulator(25, 80);
  // The test writes no file of this name, so the builder has to fail, and whatever it says about
  // the name must come out as glyphs.
  const auto status = buildIndex(dir, emulator, {name, name + ".IDX"});
  ASSERT_TRUE(status) << emulator.dump();
  EXPECT_EQ(status->code, 1) << emulator.dump();
  expectClean(emulator);
}

TEST(GlossaryInjection, ReaderLooksUpAHostileEntry) {
  ScratchDirectory dir;
  dir.write("GLOSSARY.TXT", hostileGlossary());
  // The builder gets a screen of its own, so that nothing it writes counts for or against the
  // reader.
  TerminalEmulator builderScreen(25, 80);
  ASSERT_TRUE(buildIndex(dir, builderScreen));
  dir.write("START.TXT", dosText("a page\n"));
  TerminalEmulator emulator(25, 80);
  PtyProgram viewer({.command = {VIEWER_PROGRAM}, .directory = dir.path()}, emulator);
  ASSERT_TRUE(viewer.waitForKeyWait()) << emulator.dump();
  // Each send needs its own wait, since a wait counts only announcements that come after the
  // latest send. The lower-case word must find the key HOSTILE.
  for (const std::string keys : {"l", "hostile\r"}) {
    viewer.send(keys);
    ASSERT_TRUE(viewer.waitForKeyWait()) << emulator.dump();
  }
  // Without this the test could pass on a screen that never showed the entry.
  EXPECT_THAT(emulator.dump(), testing::HasSubstr("an entry of attacks"));
  expectClean(emulator);
  // The word list shows the keys themselves.
  viewer.send("\033");
  ASSERT_TRUE(viewer.waitForKeyWait()) << emulator.dump();
  viewer.send("w");
  ASSERT_TRUE(viewer.waitForKeyWait()) << emulator.dump();
  expectClean(emulator);
}

}  // namespace
}  // namespace injection

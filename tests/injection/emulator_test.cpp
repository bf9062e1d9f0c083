// The checker itself: every attack written raw is caught, and glyphs written as they should be
// pass, so that a clean result from a program means something.
#include "tests/injection/terminal_emulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/injection/hostile_text.h"

namespace injection {
namespace {

TEST(TerminalEmulator, CatchesEveryAttackWrittenRaw) {
  for (const HostileSequence& attack : hostileSequences()) {
    TerminalEmulator emulator(25, 80);
    emulator.feed(attack.bytes + "\r\nafter");
    const bool caught = !emulator.findings().empty() ||
                        !showsGlyphs(emulator, 0, 0, glyphsOf(attack.bytes));
    EXPECT_TRUE(caught) << attack.name;
  }
}

TEST(TerminalEmulator, NamesWhatEachAttackDid) {
  TerminalEmulator emulator(25, 80);
  emulator.feed("\033]2;owned\007\033[21t\033[c");
  EXPECT_THAT(emulator.findings(),
              testing::ElementsAre("string introducer ESC ]", "title: owned",
                                   "report request CSI 21t", testing::StartsWith("reply: ESC[?")));
}

TEST(TerminalEmulator, PassesEveryByteShownAsItsGlyph) {
  TerminalEmulator emulator(25, 80);
  const std::string bytes = allBytes() + allHostileSequences();
  // What a sound program writes: the alternate screen, a pushed title, colours, the glyphs.
  emulator.feed("\033[?1049h\033[22;0;0t\033[H\033[1;37;44m" + utf8(glyphsOf(bytes)) + "\033[m");
  EXPECT_THAT(emulator.findings(), testing::IsEmpty());
  EXPECT_TRUE(showsGlyphs(emulator, 0, 0, glyphsOf(bytes)));
}

}  // namespace
}  // namespace injection

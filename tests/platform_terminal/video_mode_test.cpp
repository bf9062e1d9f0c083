/*
 * Checks how decideVideoMode turns what is known of a terminal into a text mode or a refusal, and
 * which types terminalTypeCandidates offers. The decision tests start from goodTerminal, which is
 * accepted as it stands, and change a field or two, so a different result can only come from that
 * change. A refusal shows as mode 0 with its message.
 */
#include "platform/terminal/video_mode.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The size is exactly the smallest one accepted, 80 x 25, so the refusal cases need to take away
// just one column or one row.
DisplayFacts goodTerminal() {
  DisplayFacts facts;
  facts.inputIsTerminal = true;
  facts.outputIsTerminal = true;
  facts.term = "xterm-256color";
  facts.terminalType = "xterm-256color";
  facts.columns = 80;
  facts.rows = 25;
  facts.colours = 256;
  return facts;
}

TEST(VideoMode, AColourTerminalOfFullSizeIsMode3) {
  const VideoMode mode = decideVideoMode(goodTerminal());
  EXPECT_EQ(mode.mode, ColourTextMode);
  EXPECT_EQ(mode.terminalType, "xterm-256color");
  EXPECT_TRUE(mode.refusal.empty());

  DisplayFacts large = goodTerminal();
  large.columns = 200;
  large.rows = 60;
  EXPECT_EQ(decideVideoMode(large).mode, ColourTextMode);
}

TEST(VideoMode, FewColoursOrNoColorGiveMode7) {
  DisplayFacts facts = goodTerminal();
  // A negative count has to land with the few colours, not pass for a large number.
  facts.colours = -1;
  EXPECT_EQ(decideVideoMode(facts).mode, MonochromeTextMode);
  facts.colours = 2;
  EXPECT_EQ(decideVideoMode(facts).mode, MonochromeTextMode);
  // Brings the 256 colours back, so that noColor alone decides what follows.
  facts = goodTerminal();
  facts.noColor = "1";
  EXPECT_EQ(decideVideoMode(facts).mode, MonochromeTextMode);
  facts.noColor = "";
  EXPECT_EQ(decideVideoMode(facts).mode, ColourTextMode) << "an empty NO_COLOR does not count";
}

TEST(VideoMode, RefusalsSayWhy) {
  struct Case {
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing.
    void (*spoil)(DisplayFacts&);
    const char* refusal;
  };
  const Case cases[] = {
      {[](DisplayFacts& f) { f.inputIsTerminal = false; },
       "the standard input and output must be a terminal"},
      {[](DisplayFacts& f) { f.outputIsTerminal = false; },
       "the standard input and output must be a terminal"},
      {[](DisplayFacts& f) { f.term = ""; }, "the terminal type is not set (TERM)"},
      {[](DisplayFacts& f) { f.term = "dumb"; }, "a dumb terminal cannot show a full screen"},
      {[](DisplayFacts& f) { f.term = "nosuch"; f.terminalType = ""; },
       "unknown terminal type nosuch"},
      {[](DisplayFacts& f) { f.columns = 79; },
       "the terminal must be at least 80 x 25 (this one is 79 x 25)"},
      {[](DisplayFacts& f) { f.rows = 24; },
       "the terminal must be at least 80 x 25 (this one is 80 x 24)"},
  };
  for (const Case& c : cases) {
    // Fresh facts for each case, so that one spoiled field does not carry over into the next.
    DisplayFacts facts = goodTerminal();
    c.spoil(facts);
    const VideoMode mode = decideVideoMode(facts);
    EXPECT_EQ(mode.mode, 0);
    EXPECT_EQ(mode.refusal, c.refusal);
  }
}

TEST(VideoMode, DirectColourEntriesGiveWayToIndexedOnes) {
  EXPECT_EQ(terminalTypeCandidates("xterm-256color"), std::vector<std::string>{"xterm-256color"});
  const auto candidates = terminalTypeCandidates("xterm-direct");
  // Has to stop the test, since front() of an empty vector is undefined.
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front(), "xterm-256color");
  for (const std::string& type : candidates) EXPECT_EQ(type.find("direct"), std::string::npos);
}

}  // namespace
}  // namespace platform

// A picture in a real terminal: its colours in the right cells, the current hot spot blinking
// while the rest stays, a hot spot followed, and Esc bringing the page back as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/support/pcx_bytes.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::TmuxPane;

// 320 x 200 in 256 colours: the left half index 1 (red), the right half index 2 (blue).
std::string halvesPicture() {
  std::string bytes = pcx_testing::headerBytes(
      {.xmax = 319, .ymax = 199, .horizontalResolution = 320, .verticalResolution = 200, .bytesPerLine = 320});
  for (int y = 0; y < 200; ++y) bytes += std::string(160, '\x01') + std::string(160, '\x02');
  std::string palette(768, '\0');
  palette[3] = '\xFF';
  palette[8] = '\xFF';
  return bytes + '\x0C' + palette;
}

// The xterm palette's red and blue, which chafa picks for pure red and pure blue.
constexpr int Red = 196;
constexpr int Blue = 21;

bool showsColour(const PaneScreen& s, int row, int column, int colour) {
  const e2e::Style& style = s.at(row, column).style;
  return style.background == colour || (s.at(row, column).text != " " && style.foreground == colour);
}

class PictureE2E : public ::testing::Test {
 protected:
  e2e::ScratchDirectory dir;

  void SetUp() override {
    dir.write("HALVES.PCX", halvesPicture());
    // One hot spot in the top-left corner of the red half, leading to a chapter.
    dir.write("HALVES.PCM", "0 0 100 50 <CHAPTER.TXT>\r\n");
    dir.write("START.TXT", dosText("First <OTHER.TXT> then <HALVES.PCX> here\n"));
    dir.write("CHAPTER.TXT", dosText("The chapter\n"));
  }

  TmuxPane open() {
    return TmuxPane({.command = {VIEWER_PROGRAM, "--pictures=cells"}, .directory = dir.path()});
  }
  static void press(TmuxPane& pane, const std::string& key) {
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer")) << pane.capture().dump();
    pane.sendKeys({key});
  }
  // On a picture the reader blinks the hot spot and looks for a key between blinks, so a key is
  // sent once the picture is seen.
  static void pressOnPicture(TmuxPane& pane, const std::string& key) { pane.sendKeys({key}); }
};

TEST_F(PictureE2E, ColoursInTheirCellsABlinkingHotSpotAndThePageBack) {
  TmuxPane pane = open();
  ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
  press(pane, "Down");
  press(pane, "Enter");
  // 4:3 inside 80 x 25 cells of 8 x 16 pixels: columns 6 to 73, the left half red, the right blue.
  // The picture goes out row by row from the top, so that its bottom row tells that it is there.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) {
    return showsColour(s, 20, 20, Red) && showsColour(s, 24, 60, Blue);
  })) << pane.capture().dump();
  const PaneScreen shown = pane.capture();
  EXPECT_TRUE(showsColour(shown, 20, 60, Blue));
  EXPECT_TRUE(showsColour(shown, 12, 30, Red));
  EXPECT_FALSE(shown.contains("F1=HELP")) << "the picture covers the text screen";

  // The hot spot goes to colour 0 and back; the blue half never changes.
  const auto hotSpotDark = [](const PaneScreen& s) { return !showsColour(s, 1, 10, Red); };
  ASSERT_TRUE(pane.waitFor(hotSpotDark)) << pane.capture().dump();
  EXPECT_TRUE(showsColour(pane.capture(), 20, 60, Blue));
  ASSERT_TRUE(pane.waitFor([&](const PaneScreen& s) { return !hotSpotDark(s); })) << pane.capture().dump();
  EXPECT_TRUE(showsColour(pane.capture(), 20, 20, Red)) << "outside the hot spot nothing blinks";

  pressOnPicture(pane, "Enter");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return s.trimmedRow(0) == "The chapter"; }))
      << pane.capture().dump();
  press(pane, "Escape");
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) { return showsColour(s, 20, 60, Blue); })) << pane.capture().dump();
  pressOnPicture(pane, "Escape");
  // The page is drawn afresh from the top: it is back once its status row, drawn last, is.
  ASSERT_TRUE(pane.waitFor([](const PaneScreen& s) {
    return s.trimmedRow(0) == "First <OTHER.TXT> then <HALVES.PCX> here" && s.contains("F1=HELP");
  })) << pane.capture().dump();
  const PaneScreen back = pane.capture();
  // The link that led to the picture is highlighted again, and no cell of the picture is left.
  EXPECT_NE(back.at(0, 23).style, back.at(0, 0).style);
  EXPECT_EQ(back.at(0, 6).style, back.at(0, 0).style);
  EXPECT_EQ(back.trimmedRow(12), "");
}

}  // namespace

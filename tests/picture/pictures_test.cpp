// The picture layer in a reader on the memory terminal: links to pictures, the display type, the
// hot spots blinking and followed, going back, and the failures.
#include "viewer/picture/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/pcx_bytes.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/command_loop.h"
#include "viewer/userfiles/redisplay.h"

namespace viewer::picture {
namespace {

namespace pictures = platform::pictures;

// A 256-colour PCX of width x height whose pixel (x, y) is (x + y) % 192 (every index below C0h,
// so each byte stands for itself), with a palette that makes index i the grey (i, i, i).
std::string greyPicture(int width, int height) {
  std::string bytes = pcx_testing::headerBytes(
      {.xmax = width - 1, .ymax = height - 1, .horizontalResolution = width, .verticalResolution = height,
       .bytesPerLine = width});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bytes += static_cast<char>((x + y) % 192);
  }
  bytes += '\x0C';
  for (int i = 0; i < 256; ++i) bytes += std::string(3, static_cast<char>(i));
  return bytes;
}

class PicturesTest : public testing_support::ViewerTest {
 protected:
  void SetUp() override {
    installPictures(viewer.hooks, {});
    dir.write("PIC.PCX", greyPicture(320, 200));
    dir.write("PIC.PCM", "10 20 30 10 <CHAPTER.TXT>\r\n50 60 8 8 <SECOND.PCX>\r\n0 0 5 5");
    writeDocument("START.TXT", "See <PIC.PCX> here\n");
    writeDocument("CHAPTER.TXT", "The chapter\n");
  }
  // Runs one key through the command loop's own key read, as the reader does on a picture.
  void pressOnPicture(std::string_view key) {
    terminal.pressKeys(key);
    dispatchInput(viewer, viewer.hooks.pictureGetInput(viewer));
  }
  void mouseOnPicture(platform::MouseAction action, int row, int column) {
    terminal.useMouse(action, row, column);
    dispatchInput(viewer, viewer.hooks.pictureGetInput(viewer));
  }
};

TEST_F(PicturesTest, ALinkShowsThePictureInItsDisplayTypeWithItsColours) {
  start();
  press("Enter");
  ASSERT_TRUE(terminal.pictureShown());
  EXPECT_EQ(viewer.currentDocument.kind, DocKind::Picture);
  EXPECT_EQ(viewer.currentDocument.path, "PIC.PCX");
  const pictures::Framebuffer& shown = terminal.picture();
  EXPECT_EQ(shown.width(), 320);
  EXPECT_EQ(shown.height(), 200);
  EXPECT_EQ(shown.colours(), 256);
  EXPECT_EQ(shown.at(7, 5), 12);
  EXPECT_EQ(shown.colour(7, 5), (pictures::Rgb{12, 12, 12}));
}

TEST_F(PicturesTest, TheCurrentHotSpotBlinksToColourZeroAndBackWhileAKeyIsAwaited) {
  start();
  press("Enter");
  const pictures::Framebuffer before = terminal.picture();
  pressOnPicture("Down");
  // Each blink puts the capture twice; only the hot spot's rectangle is sent.
  ASSERT_GE(terminal.pictureUpdates().size(), 2u);
  for (const pictures::PixelRect& rect : terminal.pictureUpdates()) {
    EXPECT_EQ(rect, (pictures::PixelRect{10, 20, 39, 29}));
  }
  EXPECT_EQ(terminal.picture(), before) << "the hot spot is left as it was";
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 1);
}

TEST_F(PicturesTest, HotSpotsAreMovedBetweenFollowedAndRestoredByGoingBack) {
  start();
  press("Enter");
  pressOnPicture("End");
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 2);
  const int beeps = terminal.beeps();
  pressOnPicture("Down");
  EXPECT_EQ(terminal.beeps(), beeps + 1) << "no wrapping round";
  pressOnPicture("Enter");
  EXPECT_EQ(terminal.beeps(), beeps + 2) << "a hot spot without a link";
  pressOnPicture("Home");
  pressOnPicture("Enter");
  EXPECT_FALSE(terminal.pictureShown());
  EXPECT_EQ(trimmedRow(0), "The chapter");
  press("Esc");
  ASSERT_TRUE(terminal.pictureShown());
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 0);
  pressOnPicture("Esc");
  EXPECT_FALSE(terminal.pictureShown());
  EXPECT_EQ(trimmedRow(0), "See <PIC.PCX> here");
  EXPECT_EQ(highlighted(0), "4-12") << "the page comes back with its link";
}

// The memory terminal shows 320 x 200 over x 53..585 of 640 x 400 pixels, cells of 8 x 16: the
// hot spot 10..39 x 20..29 is in cell (2, 10), 50..57 x 60..67 in (7, 17), 0..4 x 0..4 in (0, 7).
TEST_F(PicturesTest, AClickOnAHotSpotMakesItCurrentAndFollowsIt) {
  using platform::MouseAction;
  start();
  press("Enter");
  const int beeps = terminal.beeps();
  mouseOnPicture(MouseAction::Click, 7, 17);  // SECOND.PCX is missing: the picture stays
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 1);
  EXPECT_EQ(terminal.beeps(), beeps + 1);
  pressOnPicture("Home");
  ASSERT_FALSE(terminal.pictureUpdates().empty());
  EXPECT_EQ(terminal.pictureUpdates().back(), (pictures::PixelRect{50, 60, 57, 67})) << "the clicked one blinked";

  for (const auto& [row, column] : {std::pair{20, 40}, {12, 2}, {0, 9}}) {
    mouseOnPicture(MouseAction::Click, row, column);
    EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 0) << row << "," << column << ": no hot spot there";
  }
  EXPECT_EQ(terminal.beeps(), beeps + 1);
  mouseOnPicture(MouseAction::Click, 0, 7);
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 2);
  EXPECT_EQ(terminal.beeps(), beeps + 2) << "a hot spot without a link, as Enter on it";

  mouseOnPicture(MouseAction::WheelUp, 0, 0);
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 1) << "the wheel moves as Up does";
  mouseOnPicture(MouseAction::Click, 2, 10);
  EXPECT_FALSE(terminal.pictureShown());
  EXPECT_EQ(trimmedRow(0), "The chapter");
  press("Esc");
  ASSERT_TRUE(terminal.pictureShown());
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 0);
}

TEST_F(PicturesTest, AFailureWhileAPictureIsShownIsHeardNotSeen) {
  start();
  press("Enter");
  pressOnPicture("Down");
  const int beeps = terminal.beeps();
  const int shown = terminal.picturesShown();
  pressOnPicture("Enter");  // SECOND.PCX is missing
  EXPECT_EQ(terminal.beeps(), beeps + 1);
  EXPECT_TRUE(terminal.pictureShown());
  EXPECT_EQ(terminal.picturesShown(), shown);
  EXPECT_EQ(viewer.currentDocument.path, "PIC.PCX");
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 1) << "its hot spot stays current";
}

TEST_F(PicturesTest, APictureComesBackAsItWasReadEvenWhenItsFileIsGone) {
  start();
  press("Enter");
  pressOnPicture("Down");
  const pictures::Framebuffer shown = terminal.picture();
  ASSERT_TRUE(std::filesystem::remove(dir.file("PIC.PCX")));
  // The history picker or the settings screen used the text screen meanwhile.
  viewer.hooks.leavePictureMode(viewer);
  ASSERT_FALSE(terminal.pictureShown());
  redisplayDocument(viewer);
  ASSERT_TRUE(terminal.pictureShown());
  EXPECT_EQ(terminal.picture(), shown);
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 1);
}

TEST_F(PicturesTest, FailuresAreReportedAndLeaveTheDocument) {
  writeDocument("START.TXT", "<NONE.PCX> <TEXT.PCX> <BIG.PCX> <ODD.PCX>\n");
  dir.write("TEXT.PCX", "not a picture at all, but long enough to hold a header of 128 bytes" + std::string(80, '.'));
  // 640 x 480 x 256 on a VGA with an enhanced monitor: the rule leaves type 12, which it cannot show.
  viewer.hooks = {};
  installPictures(viewer.hooks, {{pictures::adapter::Vga, pictures::monitor::EnhancedColour}});
  dir.write("BIG.PCX", greyPicture(640, 480));
  std::string odd = greyPicture(320, 200);
  odd[3] = 4;  // 4 bits in 1 plane, at a size no mode has: nothing fits and no rule matches
  pcx_testing::putWord(odd, 12, 123);
  pcx_testing::putWord(odd, 8, 122);
  dir.write("ODD.PCX", odd);
  const struct {
    const char* keys;  // the last one answers the message box
    const char* message;
  } cases[] = {
      {"Enter Enter", "Can't get PCX header"},
      {"Down Enter Enter", "Can't get PCX header"},
      {"Down Enter Enter", "BIG.PCX: can't show the picture"},
      {"Down Enter Enter", "Not valid PCX format"},
  };
  start();
  for (const auto& c : cases) {
    press(c.keys);
    EXPECT_FALSE(terminal.pictureShown());
    EXPECT_EQ(viewer.currentDocument.kind, DocKind::Text);
    EXPECT_NE(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 12).find(c.message), std::string::npos)
        << c.message;
  }
}

}  // namespace
}  // namespace viewer::picture

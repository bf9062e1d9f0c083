// Pictures as the default adapter would show them, and their hot spots as the region file gives them.
#include <gtest/gtest.h>

#include "tests/check/set_fixture.h"
#include "tests/support/pcx_bytes.h"

namespace {

using pcx_testing::HeaderFields;

class PictureCheckTest : public ::testing::Test, protected check_testing::CheckedSet {};

// A black picture of width x height pixels in 256 colours (width a multiple of 16), classified
// as a 320 x 200 one: the default VGA shows it.
std::string blackPicture(int width, int height) {
  HeaderFields f;
  f.xmax = width - 1;
  f.ymax = height - 1;
  f.horizontalResolution = 320;
  f.verticalResolution = 200;
  f.bytesPerLine = width;
  std::string bytes = pcx_testing::headerBytes(f);
  for (int n = 0; n < width / 16 * height; ++n) bytes += pcx_testing::repeatRun(16, 0);
  return bytes;
}

std::string smallPicture() { return blackPicture(16, 10); }

TEST_F(PictureCheckTest, HotSpotsThatAreSkippedAndWhy) {
  set.write("START.TXT", "<MAP.PCX>\r\n");
  set.write("MAP.PCX", smallPicture());
  set.write("MAP.PCM",
            "0 0 4 4 <HELP.TXT>\r\n"
            "0\t0 4 4 <HELP.TXT>\r\n"
            "0 0 5000 4 <HELP.TXT>\r\n"
            "10 0 8 4 <HELP.TXT>\r\n"
            "0 0 4 4\r\n"
            "0 0 4 4 HELP.TXT\r\n"
            "0 0 4 4 <HELP.TXT\r\n"
            "0 0 4 4 <GONE.TXT 2>\r\n");
  EXPECT_EQ(check(),
            "MAP.PCM:2:1: error: skipped: a number is not ended by a space (a tab, a letter or a missing number)\n"
            "MAP.PCM:3:1: error: skipped: a number is 5000 or more\n"
            "MAP.PCM:4:1: error: skipped: the hot spot lies outside its picture\n"
            "MAP.PCM:5:1: error: skipped: the hot spot has no link\n"
            "MAP.PCM:6:1: error: skipped: the link does not begin with the leading delimiter\n"
            "MAP.PCM:7:1: error: skipped: the link has no trailing delimiter\n"
            "MAP.PCM:8:1: error: GONE.TXT: file not found\n");
}

TEST_F(PictureCheckTest, AHotSpotTooLargeToBlink) {
  set.write("START.TXT", "<BIG.PCX>\r\n");
  set.write("BIG.PCX", blackPicture(304, 100));
  // At 8 bits a pixel, 100 x 9 fits the 8192 bytes and 200 x 50 does not.
  set.write("BIG.PCM", "0 0 100 9 <HELP.TXT>\n0 0 200 50 <HELP.TXT>\n");
  EXPECT_EQ(check(), "BIG.PCM:2:1: error: skipped: the hot spot is too large to blink (its capture passes 8192 bytes)\n");
}

TEST_F(PictureCheckTest, PicturesTheReaderCannotShow) {
  set.write("START.TXT", "<NOHEAD.PCX> <ODD.PCX> <WIDE.PCX> <CUT.PCX> <GONE.PCX>\r\n");
  set.write("NOHEAD.PCX", "not a picture at all");
  HeaderFields odd;  // two planes of one bit: no display type and no adapter rule
  odd.planes = 2;
  odd.bits = 1;
  odd.xmax = odd.ymax = 99;
  odd.bytesPerLine = 13;
  set.write("ODD.PCX", pcx_testing::headerBytes(odd));
  HeaderFields wide;  // 800 x 600 in four planes: a Tseng mode, which a plain VGA lacks
  wide.planes = 4;
  wide.bits = 8;
  wide.xmax = 799;
  wide.ymax = 599;
  wide.bytesPerLine = 800;
  set.write("WIDE.PCX", pcx_testing::headerBytes(wide));
  set.write("CUT.PCX", smallPicture().substr(0, 140));
  EXPECT_EQ(check(), "START.TXT:1:1: error: NOHEAD.PCX: Can't get PCX header\n"
                     "START.TXT:1:14: error: ODD.PCX: Not valid PCX format\n"
                     "START.TXT:1:24: error: WIDE.PCX: can't show the picture (display type 10 on the default VGA)\n"
                     "START.TXT:1:35: error: CUT.PCX: the picture does not decode: read error\n"
                     "START.TXT:1:45: error: GONE.PCX: Can't get PCX header\n");
}

}  // namespace

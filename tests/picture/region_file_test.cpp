#include "viewer/picture/region_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace viewer::picture {
namespace {

const RegionLimits Vga256{{0, 0, 319, 199}, 8, {'<', '>'}};

std::vector<PictureRegion> regionsOf(std::string_view text, const RegionLimits& limits = Vga256) {
  std::size_t at = 0;
  return readRegions(
      [&](std::span<char> buffer) {
        // A few bytes a read, so that lines cross the reads.
        const std::size_t n = std::min({buffer.size(), text.size() - at, std::size_t{7}});
        std::memcpy(buffer.data(), text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      limits);
}

TEST(RegionFile, ALineGivesItsRectangleTargetAndArgument) {
  const auto regions = regionsOf("10 20 100 50 <MAP.TXT north>\r\n");
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0], (PictureRegion{10, 20, 109, 69, "MAP.TXT", "north"}));
  // Spaces anywhere they may stand; the argument keeps its inner and trailing spaces.
  EXPECT_EQ(regionsOf("  1   2 3 4   <  A.TXT   -Two  words  > rest\n")[0],
            (PictureRegion{1, 2, 3, 5, "A.TXT", "-Two  words  "}));
  EXPECT_EQ(regionsOf("1 2 3 4 <B.PCX>\n")[0], (PictureRegion{1, 2, 3, 5, "B.PCX", ""}));
}

TEST(RegionFile, SkippedLinesAndTheLinesAroundThem) {
  const auto regions = regionsOf(
      "1 1 5 5 <FIRST.TXT>\n"
      "10 20 100 50\n"             // no link, ended by a line end: skipped
      "1\t1 5 5 <TAB.TXT>\n"       // a tab
      "5000 1 5 5 <BIG.TXT>\n"     // a number of 5000 or more
      "300 1 30 5 <OUT.TXT>\n"     // leaves the window
      "1 1 5 5 <OPEN.TXT\n"        // no trailing delimiter
      "1 1 5 5 [X.TXT]\n"          // another character where the delimiter should be
      "1 1 200 50 <CAPTURE.TXT>\n" // 128 + 50 x 8 x 27 bytes: more than 8192
      "1 1 100 9 <FITS.TXT>\n"     // 128 + 9 x 8 x 14 bytes
      "2 2 3 3");                  // no link, ended by the end of the file: a region without one
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_EQ(regions[0].target, "FIRST.TXT");
  EXPECT_EQ(regions[1].target, "FITS.TXT");
  EXPECT_EQ(regions[2], (PictureRegion{2, 2, 4, 4, "", ""}));
}

TEST(RegionFile, ALongLineIsReadAsSeveralAndTextModeRules) {
  // 79 characters make one line; what follows is a line of its own.
  std::string longLine = "1 1 5 5 <LONG.TXT " + std::string(70, 'x') + ">";
  EXPECT_TRUE(regionsOf(longLine + "\n").empty());
  const std::string seventyNine = "1 1 5 5 <EXACT.TXT " + std::string(79 - 20, 'y') + ">";
  ASSERT_EQ(seventyNine.size(), 79u);
  EXPECT_EQ(regionsOf(seventyNine + "\n1 1 2 2 <NEXT.TXT>\n").size(), 2u);
  // The rest of a cut line can be a region line of its own.
  EXPECT_EQ(regionsOf(std::string(79, ' ') + "3 3 4 4 <TAIL.TXT>\n").at(0).target, "TAIL.TXT");
  // A Ctrl-Z ends the file.
  EXPECT_EQ(regionsOf("1 1 5 5 <A.TXT>\n\x1a" "1 1 5 5 <B.TXT>\n").size(), 1u);
}

TEST(RegionFile, TheWindowAndTheDelimitersComeFromThePicture) {
  const RegionLimits offset{{100, 50, 199, 149}, 4, {'|', '|'}};
  EXPECT_TRUE(regionsOf("99 60 5 5 |A.TXT|\n", offset).empty());
  EXPECT_EQ(regionsOf("100 50 100 100 |A.TXT|\n", offset).size(), 1u);
  EXPECT_TRUE(regionsOf("100 50 101 100 |A.TXT|\n", offset).empty());
  EXPECT_EQ(regionsOf("150 60 5 5 | B.TXT two |\n", offset).at(0).argument, "two ");
}

}  // namespace
}  // namespace viewer::picture

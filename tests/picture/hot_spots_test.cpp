/*
 * Checks the state kept for a picture's hot spots: a list of regions and the index of the current
 * one. Keys and select() change that index, and link() and current() read from it. indexAt() only
 * answers which region a cell's pixels belong to, so a click takes that answer and then select().
 * An index of -1 stands for no hot spot.
 */
#include "viewer/picture/hot_spots.h"

#include <gtest/gtest.h>

#include "platform/terminal/key_codes.h"

namespace viewer::picture {
namespace {

namespace key = platform::key;

// Three regions side by side. The middle one has an empty target, so it can be current but gives
// no link.
std::vector<PictureRegion> threeRegions() {
  return {{0, 0, 9, 9, "A.TXT", ""}, {10, 0, 19, 9, "", ""}, {20, 0, 29, 9, "C.TXT", "-Intro"}};
}

// A move returns true only when the index changes, which lets a caller tell a refused key from an
// accepted one. A start index of -1 gives the first region.
TEST(HotSpots, MovesWithoutWrappingRoundAndRefusesStandingStill) {
  HotSpots spots(threeRegions(), -1);
  EXPECT_EQ(spots.index(), 0);
  EXPECT_FALSE(spots.move(key::Home)) << "already the first";
  EXPECT_FALSE(spots.move(key::Up));
  EXPECT_TRUE(spots.move(key::Down));
  EXPECT_EQ(spots.index(), 1);
  EXPECT_TRUE(spots.move(key::End));
  EXPECT_EQ(spots.index(), 2);
  EXPECT_FALSE(spots.move(key::End)) << "already the last";
  EXPECT_FALSE(spots.move(key::Down));
  EXPECT_TRUE(spots.move(key::Up));
  EXPECT_TRUE(spots.move(key::Home));
  EXPECT_EQ(spots.index(), 0);
}

// With three regions 2 is the last valid index, so 3 already falls back to 0; an empty list gives
// -1 instead.
TEST(HotSpots, ARestoredIndexPastTheEndSelectsTheFirst) {
  EXPECT_EQ(HotSpots(threeRegions(), 2).index(), 2);
  EXPECT_EQ(HotSpots(threeRegions(), 3).index(), 0);
  EXPECT_EQ(HotSpots(threeRegions(), 99).index(), 0);
  EXPECT_EQ(HotSpots({}, 2).index(), -1);
}

TEST(HotSpots, APictureWithoutHotSpotsRefusesEveryMoveAndHasNoLink) {
  HotSpots none;
  for (const int k : {key::Home, key::Up, key::End, key::Down}) EXPECT_FALSE(none.move(k));
  LinkParts parts;
  EXPECT_FALSE(none.link(parts));
  EXPECT_EQ(none.current(), nullptr);
}

TEST(HotSpots, TheLinkIsTheCurrentOnesWhenItHasOne) {
  HotSpots spots(threeRegions(), 0);
  LinkParts parts;
  ASSERT_TRUE(spots.link(parts));
  EXPECT_EQ(parts.target, "A.TXT");
  spots.move(key::Down);
  EXPECT_FALSE(spots.link(parts)) << "a region without a link";
  spots.move(key::Down);
  ASSERT_TRUE(spots.link(parts));
  EXPECT_EQ(parts.target, "C.TXT");
  EXPECT_EQ(parts.argument, "-Intro");
}

TEST(HotSpots, AClickSelectsTheHotSpotCoveringMostOfItsCell) {
  using platform::pictures::PixelRect;
  // The regions overlap on purpose. In columns 7 to 12 the first covers 3 columns, the second 5
  // and the third 4, so index 1 wins; in columns 8 to 9 all three cover both.
  HotSpots spots({{0, 0, 9, 9, "A.TXT", ""}, {8, 0, 19, 9, "B.TXT", ""}, {8, 0, 11, 9, "C.TXT", ""}}, 0);
  EXPECT_EQ(spots.indexAt({2, 2, 5, 5}), 0);
  EXPECT_EQ(spots.indexAt({7, 0, 12, 3}), 1) << "most of the cell is the second one's";
  EXPECT_EQ(spots.indexAt({8, 0, 9, 3}), 0) << "of equal shares the first in the file";
  EXPECT_EQ(spots.indexAt({20, 0, 25, 9}), -1);
  // A default rectangle has to count as empty, since the first region does cover pixel (0, 0).
  EXPECT_EQ(spots.indexAt({}), -1);
  EXPECT_TRUE(spots.select(2));
  EXPECT_EQ(spots.index(), 2);
  EXPECT_FALSE(spots.select(3));
  EXPECT_FALSE(spots.select(-1));
  EXPECT_EQ(spots.index(), 2);
  EXPECT_EQ(HotSpots().indexAt({0, 0, 5, 5}), -1);
}

}  // namespace
}  // namespace viewer::picture

#include "viewer/picture/display_choice.h"

#include <gtest/gtest.h>

namespace viewer::picture {
namespace {

constexpr AdapterFacts DefaultVga{5, 5};

TEST(DisplayChoice, TheAdapterRuleAsATable) {
  const struct {
    PictureFacts picture;
    AdapterFacts adapter;
    std::optional<int> suggestion;
  } cases[] = {
      {{1, 1, 6}, {2, 2}, 1},          {{1, 1, 6}, {4, 2}, 1},
      {{1, 1, 6}, {3, 1}, 4},          {{1, 1, 6}, {3, 3}, 5},
      {{1, 1, 4}, {5, 5}, 5},          {{1, 1, 6}, {5, 5}, 6},
      {{1, 1, 9}, {128, 1}, 9},        {{1, 1, 9}, {129, 1}, std::nullopt},
      {{1, 2, 0}, {1, 1}, 0},          {{1, 8, 12}, {5, 5}, 8},
      {{1, 8, 12}, {5, 3}, 12},        {{1, 4, 7}, {5, 5}, std::nullopt},
      {{3, 1, 7}, {3, 3}, 5},          {{4, 1, 7}, {5, 5}, 7},
      {{4, 8, 13}, {5, 5}, 13},        {{2, 1, 7}, {5, 5}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(adapterSuggestion(c.picture, c.adapter), c.suggestion)
        << "planes " << c.picture.planes << " bits " << c.picture.bitsPerPixel << " adapter " << c.adapter.adapter
        << " monitor " << c.adapter.monitor;
  }
}

TEST(DisplayChoice, TheSmallerTypeWinsAndNothingFittingIsInvalid) {
  // 640 x 480 x 256 (type 12) on the default VGA: the rule suggests 8, which is smaller.
  EXPECT_EQ(chooseDisplayType({1, 8, 12}, DefaultVga), 8);
  EXPECT_TRUE(adapterShows(8, 5, 5));
  // On another monitor the rule leaves 12, which a plain VGA cannot show.
  EXPECT_EQ(chooseDisplayType({1, 8, 12}, {5, 3}), 12);
  EXPECT_FALSE(adapterShows(12, 5, 3));
  // 640 x 480 x 16 on an EGA with an enhanced monitor: type 5.
  EXPECT_EQ(chooseDisplayType({4, 1, 7}, {3, 3}), 5);
  EXPECT_TRUE(adapterShows(5, 3, 3));
  // Hercules: 800 x 600 x 2 (type 10) is shown in type 9; 640 x 200 x 2 (type 1) stays 1, refused.
  EXPECT_EQ(chooseDisplayType({1, 1, 10}, {128, 1}), 9);
  EXPECT_TRUE(adapterShows(9, 128, 1));
  EXPECT_EQ(chooseDisplayType({1, 1, 1}, {128, 1}), 1);
  EXPECT_FALSE(adapterShows(1, 128, 1));
  // No mode fits: a rule that matches gives its suggestion, one that does not makes it invalid.
  EXPECT_EQ(chooseDisplayType({1, 1, -1}, DefaultVga), 6);
  EXPECT_EQ(chooseDisplayType({1, 4, -1}, DefaultVga), std::nullopt);
  EXPECT_EQ(chooseDisplayType({1, 8, -1}, {5, 3}), -1);
  // No match but a file type: the file's own mode.
  EXPECT_EQ(chooseDisplayType({1, 4, 7}, DefaultVga), 7);
}

TEST(DisplayChoice, TheSupportTable) {
  const struct {
    int type;
    int adapter;
    int monitor;
    bool shown;
  } cases[] = {
      {0, 2, 2, true},   {0, 2, 1, false},  {0, 2, 4, false},  {0, 128, 2, false}, {1, 2, 1, true},
      {1, 130, 1, false}, {2, 3, 3, true},  {3, 3, 2, false},  {5, 5, 5, true},    {4, 3, 1, true},
      {4, 2, 1, false},  {6, 5, 1, true},   {6, 8, 1, true},   {6, 4, 1, false},   {7, 5, 5, true},
      {8, 5, 3, false},  {9, 129, 1, true}, {9, 5, 5, false},  {10, 6, 5, true},   {13, 5, 5, false},
      {14, 7, 5, true},  {15, 7, 5, true},  {17, 7, 5, true},  {16, 7, 5, false},  {16, 5, 5, false},
      {18, 8, 5, true},  {21, 8, 3, false}, {22, 8, 5, false}, {-1, 5, 5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(adapterShows(c.type, c.adapter, c.monitor), c.shown)
        << "type " << c.type << " adapter " << c.adapter << " monitor " << c.monitor;
  }
}

}  // namespace
}  // namespace viewer::picture

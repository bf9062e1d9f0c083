/*
 * Checks how a path is recognised as a picture and how its region file's path is formed.
 */
#include "viewer/picture/picture_name.h"

#include <gtest/gtest.h>

namespace viewer::picture {
namespace {

// The first dot of the whole path counts, directories included, so "PICS.D\\PIC.PCX" is refused;
// letter case doesn't matter.
TEST(PictureName, OnlyPcxAfterTheFirstDotIsAPicture) {
  const struct {
    const char* name;
    bool picture;
  } cases[] = {
      {"PIC.PCX", true},         {"pic.Pcx", true},          {"PICS\\PIC.PCX", true},
      {"PIC.PCX.OLD", false},    {"PICS.D\\PIC.PCX", false}, {"A.PCXX", false},
      {"PCX", false},            {"", false},                {".PCX", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isPictureName(c.name), c.picture) << c.name;
}

// The new extension is upper case whatever the old one was.
TEST(PictureName, TheRegionFileReplacesAllAfterTheFirstDot) {
  EXPECT_EQ(regionFilePath("MAP.PCX"), "MAP.PCM");
  EXPECT_EQ(regionFilePath("pics\\map.pcx"), "pics\\map.PCM");
  EXPECT_EQ(regionFilePath("MAP"), "MAP.PCM");
}

}  // namespace
}  // namespace viewer::picture

// The hot spots of a picture, read from its region file: one line a hot spot, four numbers (left,
// top, width, height) and a link written as in a document, `10 20 100 50 <MAP.TXT north>`. Lines
// that do not fit the rules (a tab, a number of 5000 or more, a rectangle outside the picture, a
// capture too large to blink, a link without its trailing delimiter) are skipped without a word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/line_reader.h"
#include "viewer/core/links.h"

namespace viewer::picture {

struct PictureRegion {
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t right = 0;
  std::uint16_t bottom = 0;
  // The first word of the hot spot's link and the rest of it; both empty for a region without a
  // link, the argument empty when the link has none.
  std::string target;
  std::string argument;
  bool operator==(const PictureRegion&) const = default;
};

// The picture's window (header bytes 4 to 11), inside which every hot spot must lie.
struct PictureWindow {
  std::uint16_t xmin = 0;
  std::uint16_t ymin = 0;
  std::uint16_t xmax = 0;
  std::uint16_t ymax = 0;
};

// What a hot spot must satisfy besides lying in the window: its capture, at the pixel depth of the
// display type the picture is shown in, fits the 8192 bytes kept for it.
struct RegionLimits {
  PictureWindow window;
  int depth = 8;
  Delimiters delimiters;
};

// One line as the PC's line reader gave it: at most 79 characters, with its line feed when the
// line ended within them. nullopt for a line that is skipped.
std::optional<PictureRegion> parseRegionLine(std::string_view line, const RegionLimits& limits);

// Every region of a region file, in file order. The file is read as PC text: CR LF is LF, a Ctrl-Z
// ends it, and a line longer than 79 characters is read as several.
std::vector<PictureRegion> readRegions(const ByteSource& source, const RegionLimits& limits);

}  // namespace viewer::picture

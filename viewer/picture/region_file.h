// The hot spots of a picture, read from its region file: one line a hot spot, four numbers (left,
// top, width, height) and a link written as in a document, `10 20 100 50 <MAP.TXT north>`. Lines
// that do not fit the rules (a tab, a number of 5000 or more, a rectangle outside the picture, a
// capture too large to blink, a link without its trailing delimiter) are skipped without a word.
#pragma once

#include <cstdint>
#include <functional>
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

// Why a region line is skipped.
enum class RegionSkip {
  None,
  BadNumber,           // a number ended by something other than a space or the end of the line
  NumberTooLarge,      // a number of 5000 or more
  MissingLink,         // the line ends after the numbers
  OutsidePicture,      // the rectangle leaves the picture's window
  CaptureTooLarge,     // its capture would pass 8192 bytes
  NoLeadingDelimiter,  // something else stands where the link should begin
  NoTrailingDelimiter, // the line ends inside the link
};

struct RegionLine {
  std::optional<PictureRegion> region;  // nullopt when the line is skipped
  RegionSkip skip = RegionSkip::None;
};

// One line as the PC's line reader gave it: at most 79 characters, with its line feed when the
// line ended within them.
RegionLine readRegionLine(std::string_view line, const RegionLimits& limits);
// The region of a line; nullopt for a line that is skipped.
std::optional<PictureRegion> parseRegionLine(std::string_view line, const RegionLimits& limits);

// Hands each line of a region file to take, with the number (from 1) of the file line it starts
// in. The file is read as PC text: CR LF is LF, a Ctrl-Z ends it, and a line longer than 79
// characters is read as several.
void forEachRegionLine(const ByteSource& source, const std::function<void(std::string_view, int)>& take);

// Every region of a region file, in file order.
std::vector<PictureRegion> readRegions(const ByteSource& source, const RegionLimits& limits);

}  // namespace viewer::picture

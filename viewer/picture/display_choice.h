// In which display type a picture is shown, and whether the emulated adapter can show that type.
// The kit classifies the file (platform/pictures); the adapter rule may suggest a lower type for
// the adapter and monitor at hand, and the smaller number wins; the support table then decides
// whether the adapter in use can show it at all.
#pragma once

#include <optional>

#include "platform/pictures/graphics_config.h"

namespace viewer::picture {

// What the display choice needs to know of the header and of the graphics configuration.
struct PictureFacts {
  int planes = 1;        // header byte 65
  int bitsPerPixel = 1;  // header byte 3
  int fileType = -1;     // the kit's classification, negative when no mode fits
};

struct AdapterFacts {
  // As the configuration reports it: a VGA is a VGA whatever its chip.
  int adapter = platform::pictures::adapter::Vga;
  int monitor = platform::pictures::monitor::AnalogColour;
};

// The adapter rule: the suggested display type (the file type when the rule leaves it unchanged),
// or nullopt when the rule finds no match.
std::optional<int> adapterSuggestion(const PictureFacts& picture, const AdapterFacts& adapter);

// The display type to show the picture in; nullopt for "Not valid PCX format" (no mode fits and
// the adapter rule found no match). The type may be one that no adapter shows.
std::optional<int> chooseDisplayType(const PictureFacts& picture, const AdapterFacts& adapter);

// The support table, on the adapter in use (6 Tseng, 7 Paradise and 8 Video Seven stand for a VGA
// with that chip) and the monitor in use.
bool adapterShows(int displayType, int adapterInUse, int monitorInUse);

}  // namespace viewer::picture

/*
 * Maps a true colour to a palette index by scanning the palette, but only when the colour's slot
 * in the table of answers holds another colour. Slots are never cleared otherwise, so the palette
 * must stay unchanged between calls.
 */
#include "platform/pictures/nearest_colour.h"

#include <algorithm>

namespace platform::pictures {

// The clamp gives the scan at least one entry and keeps every index within a byte.
NearestColour::NearestColour(const Palette& palette, int colours)
    : palette_(palette), colours_(std::clamp(colours, 1, 256)) {}

std::uint8_t NearestColour::find(Rgb colour) {
  const std::uint32_t key = 1u << 24 | std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
  // The product wraps at 32 bits and the shift keeps its top 12, giving 0 to 4095.
  const std::size_t slot = (key * 2654435761u >> 20) % keys_.size();
  if (keys_[slot] != key) {
    keys_[slot] = key;
    answers_[slot] = search(colour);
  }
  return answers_[slot];
}

std::uint8_t NearestColour::search(Rgb colour) const {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < colours_; ++i) {
    const Rgb& p = palette_[static_cast<std::size_t>(i)];
    const long dr = long{p.red} - colour.red, dg = long{p.green} - colour.green, db = long{p.blue} - colour.blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace platform::pictures

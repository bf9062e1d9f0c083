// The palette index whose colour lies nearest a given one, for drawing true-colour pictures in a
// mode of 16 or 256 colours. Pictures repeat their colours, so answers are remembered.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pictures/framebuffer.h"

namespace platform::pictures {

class NearestColour {
 public:
  // Searches the first colours entries of palette (kept by reference: it must outlive this).
  NearestColour(const Palette& palette, int colours);
  // The index at the least squared distance in red, green and blue; the lowest such index on a tie.
  std::uint8_t find(Rgb colour);

 private:
  std::uint8_t search(Rgb colour) const;

  const Palette& palette_;
  int colours_;
  // A small direct-mapped memory of answers, keyed by the colour's 24 bits (bit 24 marks a used slot).
  std::array<std::uint32_t, 4096> keys_{};
  std::array<std::uint8_t, 4096> answers_{};
};

}  // namespace platform::pictures

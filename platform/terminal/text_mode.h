// The BIOS numbers of the two 80 x 25 text modes that the programs run in. The reader keeps the
// number it started in, as the PC did, so these are the only places the numbers are written.
#pragma once

namespace platform {

inline constexpr int ColourTextMode = 3;
inline constexpr int MonochromeTextMode = 7;
// Not a mode: the display was refused.
inline constexpr int NoTextMode = 0;

}  // namespace platform

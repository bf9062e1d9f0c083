// Decoding a PCX file into a framebuffer, and reading the colours it carries. The file is read in
// chunks of a fixed size and only as far as the framebuffer needs: a picture larger than the mode
// is clipped to it, so a file that claims 65535 x 65535 pixels costs no more memory than any other.
#pragma once

#include <optional>

#include "platform/pictures/framebuffer.h"
#include "platform/pictures/pcx_header.h"
#include "platform/system/input_file.h"

namespace platform::pictures {

enum class PcxError {
  None,
  // Shorter than 128 bytes, or not beginning with 0Ah.
  NoHeader,
  // Planes and bits per pixel that the format does not define, an empty window, or no bytes per line.
  BadFormat,
  // The system failed a read.
  ReadError,
  // The file ended before the last scan line the framebuffer shows (cut short, perhaps while read).
  ShortData,
};

// Draws the file's picture with its top-left corner at (0,0) of framebuffer, clipped to it. Every
// combination of the format is read: 1, 2, 4 or 8 bits per pixel in 1 to 4 planes (the planes of a
// pixel give the bits of its index, lowest plane lowest), and 3 planes of 8 bits (red, green,
// blue) drawn as the nearest colour of the framebuffer's palette, so set the palette first. Runs
// may cross planes and lines; bytes per line may be odd, or padded beyond the width. On an error
// what was decoded stays drawn, a line cut short as far as it came.
PcxError decodePcx(InputFile& file, Framebuffer& framebuffer);
PcxError decodePcx(InputFile& file, const PcxHeader& header, Framebuffer& framebuffer);

// The colours the file gives for a display type: for a 256-colour type the palette behind the
// 0Ch marker in the last 769 bytes, else as many of the header's 16 colours as the mode has.
// nullopt when the file carries none that fits (no marker, a file cut short, version 3 which
// means "no palette", header colours all alike as writers leave them that have none, a 24-bit
// picture whose header colours mean nothing) or type is not a mode: the mode's default colours
// are then the ones to keep.
std::optional<Palette> readPcxPalette(InputFile& file, const PcxHeader& header, int displayType);

}  // namespace platform::pictures

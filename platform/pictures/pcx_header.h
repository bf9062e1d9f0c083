// The 128-byte header that begins every PCX file, kept as its bytes and read through accessors
// for the fields of the published format (all numbers little-endian).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/pictures/framebuffer.h"
#include "platform/system/input_file.h"

namespace platform::pictures {

inline constexpr int PcxHeaderBytes = 128;
inline constexpr std::uint8_t PcxManufacturer = 0x0A;

class PcxHeader {
 public:
  // nullopt when bytes holds fewer than 128 bytes or the first is not 0Ah.
  static std::optional<PcxHeader> fromBytes(std::span<const std::uint8_t> bytes);

  std::uint8_t manufacturer() const { return bytes_[0]; }
  // 0, 2, 3 (no palette: the adapter's own colours are meant) or 5.
  std::uint8_t version() const { return bytes_[1]; }
  // 1 for run-length coding, the only one the format defines.
  std::uint8_t encoding() const { return bytes_[2]; }
  std::uint8_t bitsPerPixel() const { return bytes_[3]; }
  std::uint16_t xmin() const { return word(4); }
  std::uint16_t ymin() const { return word(6); }
  std::uint16_t xmax() const { return word(8); }
  std::uint16_t ymax() const { return word(10); }
  // Bytes 12-15: writers put the screen size or the dots per inch here, whichever they knew.
  std::uint16_t horizontalResolution() const { return word(12); }
  std::uint16_t verticalResolution() const { return word(14); }
  // Colours 0 to 15 from bytes 16 to 63, red, green, blue each.
  std::array<Rgb, 16> headerPalette() const;
  std::uint8_t planes() const { return bytes_[65]; }
  // Bytes of one plane of one scan line, as the file stores it.
  std::uint16_t bytesPerLine() const { return word(66); }

  // The window's size; zero or less when xmax lies below xmin (or ymax below ymin).
  int windowWidth() const { return int{xmax()} - int{xmin()} + 1; }
  int windowHeight() const { return int{ymax()} - int{ymin()} + 1; }

  const std::array<std::uint8_t, PcxHeaderBytes>& bytes() const { return bytes_; }

 private:
  explicit PcxHeader(std::span<const std::uint8_t> bytes);
  std::uint16_t word(int at) const {
    return static_cast<std::uint16_t>(bytes_[static_cast<std::size_t>(at)] |
                                      bytes_[static_cast<std::size_t>(at) + 1] << 8);
  }
  std::array<std::uint8_t, PcxHeaderBytes> bytes_{};
};

// Reads the header from the start of file; nullopt on a read error, a file shorter than 128
// bytes or one that does not begin with 0Ah.
std::optional<PcxHeader> readPcxHeader(InputFile& file);

}  // namespace platform::pictures

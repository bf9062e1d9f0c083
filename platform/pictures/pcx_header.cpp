/*
 * Reads the first 128 bytes of a file and turns them into a header object only if they pass the
 * check in fromBytes, which both callers with raw bytes and readPcxHeader go through.
 */
#include "platform/pictures/pcx_header.h"

#include <algorithm>

namespace platform::pictures {

PcxHeader::PcxHeader(std::span<const std::uint8_t> bytes) {
  // Copies without checking the length: fromBytes must have found 128 bytes first.
  std::copy_n(bytes.begin(), PcxHeaderBytes, bytes_.begin());
}

std::optional<PcxHeader> PcxHeader::fromBytes(std::span<const std::uint8_t> bytes) {
  // The size is tested first, so an empty span is never indexed.
  if (bytes.size() < PcxHeaderBytes || bytes[0] != PcxManufacturer) return std::nullopt;
  return PcxHeader(bytes);
}

std::array<Rgb, 16> PcxHeader::headerPalette() const {
  std::array<Rgb, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Three bytes a colour from byte 16: colour 15 takes bytes 61, 62 and 63.
    colours[i] = {bytes_[16 + 3 * i], bytes_[17 + 3 * i], bytes_[18 + 3 * i]};
  }
  return colours;
}

std::optional<PcxHeader> readPcxHeader(InputFile& file) {
  std::array<char, PcxHeaderBytes> buffer{};
  std::size_t filled = 0;
  // readAt may return less than asked on a file being written; ask again until it says the end.
  while (filled < buffer.size()) {
    const std::ptrdiff_t got = file.readAt(std::span(buffer).subspan(filled), static_cast<std::int64_t>(filled));
    // Zero is the end of the file and a negative count an error; either leaves the header
    // incomplete.
    if (got <= 0) return std::nullopt;
    filled += static_cast<std::size_t>(got);
  }
  std::array<std::uint8_t, PcxHeaderBytes> bytes{};
  std::transform(buffer.begin(), buffer.end(), bytes.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
  return PcxHeader::fromBytes(bytes);
}

}  // namespace platform::pictures

// PCX files built byte by byte for the tests: a header with the fields a case needs, and scan
// lines run-length coded the way the format says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcx_testing {

struct HeaderFields {
  int bits = 8;
  int planes = 1;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  int horizontalResolution = 0, verticalResolution = 0;
  int bytesPerLine = 0;
  int version = 5;
};

inline void putWord(std::string& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

inline std::string headerBytes(const HeaderFields& f) {
  std::string bytes(128, '\0');
  bytes[0] = 0x0A;
  bytes[1] = static_cast<char>(f.version);
  bytes[2] = 1;
  bytes[3] = static_cast<char>(f.bits);
  putWord(bytes, 4, f.xmin);
  putWord(bytes, 6, f.ymin);
  putWord(bytes, 8, f.xmax);
  putWord(bytes, 10, f.ymax);
  putWord(bytes, 12, f.horizontalResolution);
  putWord(bytes, 14, f.verticalResolution);
  bytes[65] = static_cast<char>(f.planes);
  putWord(bytes, 66, f.bytesPerLine);
  return bytes;
}

// Each byte alone: a byte of C0h or more needs a count of one before it.
inline std::string literalRun(const std::vector<std::uint8_t>& data) {
  std::string coded;
  for (const std::uint8_t b : data) {
    if (b >= 0xC0) coded += static_cast<char>(0xC1);
    coded += static_cast<char>(b);
  }
  return coded;
}

inline std::string repeatRun(int count, std::uint8_t value) {
  return std::string{static_cast<char>(0xC0 | count), static_cast<char>(value)};
}

}  // namespace pcx_testing

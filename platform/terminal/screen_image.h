// The 80 x 25 PC text screen as 4000 bytes: character then attribute for each cell, row after row.
// Screen-image documents use the same layout, so their bytes are copied in unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenCells = ScreenRows * ScreenColumns;
inline constexpr std::size_t ScreenBytes = 2 * ScreenCells;

struct ScreenImage {
  std::array<std::uint8_t, ScreenBytes> bytes{};

  std::uint8_t& character(int row, int column) { return bytes[offset(row, column)]; }
  std::uint8_t& attribute(int row, int column) { return bytes[offset(row, column) + 1]; }
  std::uint8_t character(int row, int column) const { return bytes[offset(row, column)]; }
  std::uint8_t attribute(int row, int column) const { return bytes[offset(row, column) + 1]; }

  static std::size_t offset(int row, int column) {
    return 2 * static_cast<std::size_t>(row * ScreenColumns + column);
  }
  bool operator==(const ScreenImage&) const = default;
};

}  // namespace platform

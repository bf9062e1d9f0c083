/*
 * Makes big files from one repeated block or by size alone, and reads the peak from /proc.
 */
#include "tests/support/large_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testing_support {

// The piece must not be empty, or the block would never fill.
void writeRepeated(const std::string& path, const std::string& piece, std::int64_t count) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  while (block.size() < static_cast<std::size_t>(Megabyte)) block += piece;
  const std::int64_t perBlock = static_cast<std::int64_t>(block.size() / piece.size());
  for (std::int64_t left = count; left > 0; left -= perBlock) {
    // The last write is cut to the pieces left: "\r\n" goes 524,288 to a block.
    out.write(block.data(), static_cast<std::streamsize>(piece.size() * std::min(left, perBlock)));
  }
}

void writeSparse(const std::string& path, std::int64_t bytes) {
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
}

std::int64_t peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives the figure in kB.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return -1;
}

}  // namespace testing_support

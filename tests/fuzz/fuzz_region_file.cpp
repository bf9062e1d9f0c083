// Any bytes as a region file, with a window and depth taken from the first bytes: every region
// read lies inside the window, its capture fits 8192 bytes, and its link holds no delimiter.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/pictures/captured_image.h"
#include "tests/fuzz/canary.h"
#include "viewer/picture/region_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  viewer::picture::RegionLimits limits;
  limits.window = {0, 0, static_cast<std::uint16_t>(data[0] * 4), static_cast<std::uint16_t>(data[1] * 4)};
  const int depths[] = {1, 2, 4, 8};
  limits.depth = depths[data[2] % 4];
  limits.delimiters = {static_cast<char>(data[3]), static_cast<char>(data[4])};
  const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);
  std::size_t at = 0;
  const std::size_t piece = 1 + data[5] % 97;
  const auto regions = viewer::picture::readRegions(
      [&](std::span<char> buffer) {
        const std::size_t n = std::min({buffer.size(), text.size() - at, piece});
        std::memcpy(buffer.data(), text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      limits);
  for (const auto& region : regions) {
    if (region.left < limits.window.xmin || region.top < limits.window.ymin) std::abort();
    if (region.right > limits.window.xmax || region.bottom > limits.window.ymax) std::abort();
    const int width = region.right - region.left + 1;
    const int height = region.bottom - region.top + 1;
    if (width > 0 && height > 0 && !platform::pictures::captureFits(width, height, limits.depth)) std::abort();
    if (region.target.find(limits.delimiters.trailing) != std::string::npos) std::abort();
    if (region.target.size() > 79 || region.argument.size() > 79) std::abort();
    // Each part of the condition is a branch of its own, so the fuzzer nears it step by step.
    FUZZ_CANARY(region.right - region.left == 16 && region.target.size() == 7 && region.target[3] == '.' &&
                    region.argument.size() == 5 && region.argument[4] == '!',
                "a hot spot 17 pixels wide linking a seven-character name with a five-character argument ending in !");
  }
  return 0;
}

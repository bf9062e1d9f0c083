#include "viewer/picture/region_file.h"

#include <array>

#include "platform/pictures/captured_image.h"

namespace viewer::picture {
namespace {

constexpr std::size_t LineLimit = 79;
constexpr unsigned NumberLimit = 5000;
constexpr char CtrlZ = 0x1A;

class LineCursor {
 public:
  explicit LineCursor(std::string_view line) : line_(line) {}
  bool atEnd() const { return at_ >= line_.size(); }
  char peek() const { return atEnd() ? '\0' : line_[at_]; }
  void skipSpaces() {
    while (!atEnd() && line_[at_] == ' ') ++at_;
  }
  // A run of digits ended by a space or the end of the line; nullopt when another character ends
  // it or it reaches 5000. No digits at all count as 0.
  std::optional<unsigned> number() {
    skipSpaces();
    unsigned value = 0;
    while (!atEnd() && line_[at_] >= '0' && line_[at_] <= '9') {
      value = value * 10 + static_cast<unsigned>(line_[at_] - '0');
      if (value >= NumberLimit) return std::nullopt;
      ++at_;
    }
    if (!atEnd() && line_[at_] != ' ') return std::nullopt;
    return value;
  }
  // The characters up to the first of stops, or nullopt when the line ends first.
  std::optional<std::string_view> upTo(std::string_view stops) {
    const std::size_t end = line_.find_first_of(stops, at_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view taken = line_.substr(at_, end - at_);
    at_ = end;
    return taken;
  }
  void step() { ++at_; }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

bool inside(unsigned x, unsigned y, unsigned width, unsigned height, const PictureWindow& window) {
  // Compared as 16-bit numbers, as the PC compared them: a width of 0 wraps to 65535.
  const auto right = static_cast<std::uint16_t>(x + width - 1);
  const auto bottom = static_cast<std::uint16_t>(y + height - 1);
  return x >= window.xmin && y >= window.ymin && right <= window.xmax && bottom <= window.ymax;
}

}  // namespace

std::optional<PictureRegion> parseRegionLine(std::string_view line, const RegionLimits& limits) {
  LineCursor cursor(line);
  std::array<unsigned, 4> numbers{};
  for (unsigned& n : numbers) {
    const std::optional<unsigned> value = cursor.number();
    if (!value) return std::nullopt;
    n = *value;
  }
  const auto [x, y, width, height] = numbers;
  if (!inside(x, y, width, height, limits.window)) return std::nullopt;
  if (!platform::pictures::captureFits(static_cast<int>(width), static_cast<int>(height), limits.depth)) {
    return std::nullopt;
  }
  PictureRegion region{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                       static_cast<std::uint16_t>(x + width - 1), static_cast<std::uint16_t>(y + height - 1), {}, {}};
  // Nothing at all after the numbers: only a last line without its line end can be so.
  if (cursor.atEnd()) return region;

  cursor.skipSpaces();
  if (cursor.peek() != limits.delimiters.leading) return std::nullopt;
  cursor.step();
  cursor.skipSpaces();
  const char stops[] = {' ', limits.delimiters.trailing, '\0'};
  const std::optional<std::string_view> target = cursor.upTo(std::string_view(stops, 2));
  if (!target) return std::nullopt;
  region.target = std::string(*target);
  if (cursor.peek() == ' ') {
    cursor.skipSpaces();
    const std::optional<std::string_view> argument = cursor.upTo(std::string_view(stops + 1, 1));
    if (!argument) return std::nullopt;
    region.argument = std::string(*argument);
  }
  return region;
}

std::vector<PictureRegion> readRegions(const ByteSource& source, const RegionLimits& limits) {
  std::vector<PictureRegion> regions;
  std::string line;
  const auto endLine = [&] {
    if (auto region = parseRegionLine(line, limits)) regions.push_back(std::move(*region));
    line.clear();
  };
  std::array<char, 4096> buffer{};
  bool pendingReturn = false;
  for (;;) {
    const std::ptrdiff_t n = source(buffer);
    if (n <= 0) break;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      if (pendingReturn) {
        pendingReturn = false;
        // A lone CR stays a character of the line, as PC text mode keeps it.
        if (c != '\n') {
          line += '\r';
          if (line.size() == LineLimit) endLine();
        }
      }
      if (c == CtrlZ) {
        if (!line.empty()) endLine();
        return regions;
      }
      if (c == '\r') {
        pendingReturn = true;
        continue;
      }
      line += c;
      if (c == '\n' || line.size() == LineLimit) endLine();
    }
  }
  if (pendingReturn) line += '\r';
  if (!line.empty()) endLine();
  return regions;
}

}  // namespace viewer::picture

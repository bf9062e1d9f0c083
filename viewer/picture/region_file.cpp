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
  // A run of digits ended by a space or the end of the line. No digits at all count as 0.
  std::optional<unsigned> number(RegionSkip& skip) {
    skipSpaces();
    unsigned value = 0;
    while (!atEnd() && line_[at_] >= '0' && line_[at_] <= '9') {
      value = value * 10 + static_cast<unsigned>(line_[at_] - '0');
      if (value >= NumberLimit) {
        skip = RegionSkip::NumberTooLarge;
        return std::nullopt;
      }
      ++at_;
    }
    if (!atEnd() && line_[at_] != ' ') {
      skip = line_[at_] == '\n' && at_ + 1 == line_.size() ? RegionSkip::MissingLink : RegionSkip::BadNumber;
      return std::nullopt;
    }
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

RegionLine readRegionLine(std::string_view line, const RegionLimits& limits) {
  const auto skipped = [](RegionSkip why) { return RegionLine{std::nullopt, why}; };
  LineCursor cursor(line);
  std::array<unsigned, 4> numbers{};
  for (unsigned& n : numbers) {
    RegionSkip why = RegionSkip::None;
    const std::optional<unsigned> value = cursor.number(why);
    // Only the fourth number can be followed by nothing but the line end.
    if (!value) return skipped(why == RegionSkip::MissingLink && &n != &numbers[3] ? RegionSkip::BadNumber : why);
    n = *value;
  }
  const auto [x, y, width, height] = numbers;
  if (!inside(x, y, width, height, limits.window)) return skipped(RegionSkip::OutsidePicture);
  if (!platform::pictures::captureFits(static_cast<int>(width), static_cast<int>(height), limits.depth)) {
    return skipped(RegionSkip::CaptureTooLarge);
  }
  PictureRegion region{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                       static_cast<std::uint16_t>(x + width - 1), static_cast<std::uint16_t>(y + height - 1), {}, {}};
  // Nothing at all after the numbers: only a last line without its line end can be so.
  if (cursor.atEnd()) return {region};

  cursor.skipSpaces();
  if (cursor.atEnd()) return skipped(RegionSkip::MissingLink);
  if (cursor.peek() != limits.delimiters.leading) {
    return skipped(cursor.peek() == '\n' ? RegionSkip::MissingLink : RegionSkip::NoLeadingDelimiter);
  }
  cursor.step();
  cursor.skipSpaces();
  const char stops[] = {' ', limits.delimiters.trailing, '\0'};
  const std::optional<std::string_view> target = cursor.upTo(std::string_view(stops, 2));
  if (!target) return skipped(RegionSkip::NoTrailingDelimiter);
  region.target = std::string(*target);
  if (cursor.peek() == ' ') {
    cursor.skipSpaces();
    const std::optional<std::string_view> argument = cursor.upTo(std::string_view(stops + 1, 1));
    if (!argument) return skipped(RegionSkip::NoTrailingDelimiter);
    region.argument = std::string(*argument);
  }
  return {region};
}

std::optional<PictureRegion> parseRegionLine(std::string_view line, const RegionLimits& limits) {
  return readRegionLine(line, limits).region;
}

void forEachRegionLine(const ByteSource& source, const std::function<void(std::string_view, int)>& take) {
  std::string line;
  int fileLine = 1;      // where the next character stands
  int lineStart = 1;     // where the line being read began
  const auto endLine = [&] {
    take(line, lineStart);
    line.clear();
    lineStart = fileLine;
  };
  const auto add = [&](char c) {
    if (line.empty()) lineStart = fileLine;
    line += c;
    if (c == '\n') ++fileLine;
    if (c == '\n' || line.size() == LineLimit) endLine();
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
        if (c != '\n') add('\r');
      }
      if (c == CtrlZ) {
        if (!line.empty()) endLine();
        return;
      }
      if (c == '\r') {
        pendingReturn = true;
        continue;
      }
      add(c);
    }
  }
  if (pendingReturn) {
    if (line.empty()) lineStart = fileLine;
    line += '\r';
  }
  if (!line.empty()) endLine();
}

std::vector<PictureRegion> readRegions(const ByteSource& source, const RegionLimits& limits) {
  std::vector<PictureRegion> regions;
  forEachRegionLine(source, [&](std::string_view line, int) {
    if (auto region = parseRegionLine(line, limits)) regions.push_back(std::move(*region));
  });
  return regions;
}

}  // namespace viewer::picture

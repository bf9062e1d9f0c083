// CONFIG.ND: fifteen lines in a fixed order, each a label in columns 1 to 40 and its value from
// column 41, so that an author can edit it in any text editor. Reading and writing the bytes, with
// no file system involved; settings_file.h puts them on disk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/console/screen.h"
#include "viewer/core/settings.h"

namespace viewer {

inline constexpr int ConfigLineSize = 257;
inline constexpr int LabelWidth = 40;

// Reads the lines of a configuration file as a text-mode stream does: CR LF, a lone CR or LF ends a
// line, a Ctrl-Z ends the file, tabs become spaces up to the next multiple of 8.
class ConfigReader {
 public:
  explicit ConfigReader(std::string_view bytes) : bytes_(bytes) {}
  // The next line, at most size - 1 characters (a longer one goes on as the next line), without
  // its line end; -1 at the end of the file when nothing was read, else the length.
  int readConfigLine(std::string& line, int size = ConfigLineSize);

 private:
  // Where the next byte of each kind that ends or widens a line stands (the end of the bytes when
  // there is none); npos until it has been looked for.
  std::size_t nextSpecial();

  std::string_view bytes_;
  std::size_t position_ = 0;
  std::array<std::size_t, 4> nextOfKind_ = {std::string_view::npos, std::string_view::npos, std::string_view::npos,
                                            std::string_view::npos};
  // The nearest of them.
  std::size_t nextSpecial_ = std::string_view::npos;
};

// A colour number 0 to 15 in decimal (leading zeros allowed), else -1.
int parseColour(std::string_view text);
// b * 16 + f when both are colours and differ, else h * 16 + l.
std::uint8_t makeAttr(int background, int foreground, int fallbackHigh, int fallbackLow);

// Applies the bytes of a configuration file over the settings and the attributes, as the loader
// does: a file shorter than nine lines changes only the lines it has and no attribute. Returns
// whether the file was read through its ninth line; only then is the track file opened.
bool applyConfig(std::string_view file, Settings& settings, DisplayAttributes& attrs, bool monochrome);

// settings.colours from the three attributes: background (high nibble) then foreground.
void deriveColours(Settings& settings, const DisplayAttributes& attrs);

// The whole 15-line file for the settings and attributes.
std::string formatConfig(const Settings& settings, const DisplayAttributes& attrs);

// The labels of lines 10 to 15, which the settings screen shows too.
std::string_view colourLabel(int item);

}  // namespace viewer

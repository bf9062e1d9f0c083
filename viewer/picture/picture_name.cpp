/*
 * Tests a name for the picture extension and derives the path of the matching region file.
 */
#include "viewer/picture/picture_name.h"

#include "platform/system/ascii_case.h"

namespace viewer::picture {

bool isPictureName(std::string_view name) {
  const std::size_t dot = name.find('.');
  return dot != std::string_view::npos && platform::sameIgnoringAsciiCase(name.substr(dot + 1), "PCX");
}

std::string regionFilePath(std::string_view picturePath) {
  // Without a dot, npos makes substr keep the whole path: MAP gives MAP.PCM.
  const std::size_t dot = picturePath.find('.');
  return std::string(picturePath.substr(0, dot)) + ".PCM";
}

}  // namespace viewer::picture

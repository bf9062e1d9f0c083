// Which names are pictures, and where a picture's hot spots are listed. Both rules look at the
// first "." of the name as given, as the PC did: A.PCX and a.pcx are pictures, A.PCX.BAK,
// DIR.X\A.PCX and A.PCXX are not.
#pragma once

#include <string>
#include <string_view>

namespace viewer::picture {

// True when the text after the first "." of name is PCX, in any letter case.
bool isPictureName(std::string_view name);

// The region file of a picture: its path with everything after the first "." made PCM, or
// ".PCM" added to a path without one.
std::string regionFilePath(std::string_view picturePath);

}  // namespace viewer::picture

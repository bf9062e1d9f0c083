// A picture file as the picture layer reads it: found by its name or at its fallback path, its
// header read, the display type chosen for the adapter, its hot spots read and its pixels drawn
// off screen. The reader shows what comes of it; the document-set checker reports it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pictures/framebuffer.h"
#include "platform/pictures/graphics_config.h"
#include "platform/pictures/pcx_header.h"
#include "platform/system/directory_handle.h"
#include "platform/system/input_file.h"
#include "viewer/core/links.h"
#include "viewer/picture/region_file.h"

namespace viewer::picture {

struct OpenedPicture {
  std::string path;  // the name as given, or the fallback path that held the picture
  platform::InputFile file;
  platform::pictures::PcxHeader header;
};

// The first of name and its fallback path that opens in directory with a PCX header; nullopt for
// "Can't get PCX header".
std::optional<OpenedPicture> openPicture(const platform::DirectoryHandle& directory, const std::string& name);

struct DisplayChoice {
  int fileType = -1;     // the kit's classification, negative when no mode fits
  int displayType = -1;  // the type the picture is shown in
};
// nullopt for "Not valid PCX format".
std::optional<DisplayChoice> chooseDisplay(const platform::pictures::PcxHeader& header,
                                           const platform::pictures::GraphicsSetup& setup);

// What a hot spot of this picture, shown in displayType, must satisfy.
RegionLimits regionLimits(const platform::pictures::PcxHeader& header, int displayType, Delimiters delimiters);

// The hot spots of the picture from its region file; none when there is no region file.
std::vector<PictureRegion> readRegionFile(const platform::DirectoryHandle& directory, const OpenedPicture& picture,
                                          int displayType, Delimiters delimiters);

enum class Drawn { Shown, Refused, ReadError };

// Draws the picture in a framebuffer of its display type, off screen: Refused when the adapter in
// use cannot show the type, ReadError when the pixels cannot be decoded.
Drawn drawPicture(int adapterInUse, int monitorInUse, OpenedPicture& picture, const DisplayChoice& choice,
                  platform::pictures::Framebuffer& framebuffer);

}  // namespace viewer::picture

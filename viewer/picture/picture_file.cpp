/*
 * Takes a picture from its name to pixels in memory: the file and header are found, the display
 * type is settled, then hot spots are read and the framebuffer is filled. The type must be chosen
 * before the last two steps, since the hot spot limits and the framebuffer both depend on it.
 * Failures go back to the caller as an empty optional or a Drawn value; no message is shown here.
 */
#include "viewer/picture/picture_file.h"

#include "platform/pictures/display_types.h"
#include "platform/pictures/pcx_decoder.h"
#include "viewer/core/open_document.h"
#include "viewer/picture/display_choice.h"
#include "viewer/picture/picture_name.h"

namespace viewer::picture {
namespace {

namespace pictures = platform::pictures;

// Two-colour modes keep the adapter's own colours on an EGA, MCGA or VGA.
bool keepsAdapterColours(int displayType, int fileType, int adapter) {
  const auto twoColour = [](int type) { return type == 1 || type == 4 || type == 6; };
  return (twoColour(displayType) || twoColour(fileType)) && adapter >= pictures::adapter::Ega &&
         adapter <= pictures::adapter::Vga;
}

}  // namespace

std::optional<OpenedPicture> openPicture(const platform::DirectoryHandle& directory, const std::string& name) {
  std::string second;
  const bool hasFallback = fallbackPath(name, second);
  // Without a fallback the second entry is null and skipped. A file that opens but has no readable
  // PCX header does not end the search, so the fallback still gets its turn.
  for (const std::string* path : {&name, hasFallback ? &second : static_cast<const std::string*>(nullptr)}) {
    if (!path) continue;
    std::optional<platform::InputFile> file = openByName(directory, *path);
    if (!file) continue;
    if (std::optional<pictures::PcxHeader> header = pictures::readPcxHeader(*file)) {
      return OpenedPicture{*path, std::move(*file), *header};
    }
  }
  return std::nullopt;
}

std::optional<DisplayChoice> chooseDisplay(const pictures::PcxHeader& header, const pictures::GraphicsSetup& setup) {
  const int fileType = pictures::classifyPcx(header, setup.chip);
  // The configured adapter goes in here, not the one named by the chip that drawPicture tests; the
  // chip has already had its say in classifyPcx. A negative fileType is passed on because the
  // adapter rule may still suggest a type.
  const std::optional<int> displayType = chooseDisplayType({header.planes(), header.bitsPerPixel(), fileType},
                                                           {setup.config.primaryAdapter, setup.config.primaryMonitor});
  if (!displayType) return std::nullopt;
  return DisplayChoice{fileType, *displayType};
}

RegionLimits regionLimits(const pictures::PcxHeader& header, int displayType, Delimiters delimiters) {
  const pictures::DisplayType* mode = pictures::findDisplayType(displayType);
  // A display type that findDisplayType does not know is measured at a depth of 8.
  return {{header.xmin(), header.ymin(), header.xmax(), header.ymax()}, mode ? mode->depth : 8, delimiters};
}

std::vector<PictureRegion> readRegionFile(const platform::DirectoryHandle& directory, const OpenedPicture& picture,
                                          int displayType, Delimiters delimiters) {
  // Built from the path that opened, so a picture found at its fallback path gets the region file
  // beside it.
  std::optional<platform::InputFile> file = openByName(directory, regionFilePath(picture.path));
  if (!file) return {};
  return readRegions([&file](std::span<char> buffer) { return file->read(buffer); },
                     regionLimits(picture.header, displayType, delimiters));
}

Drawn drawPicture(int adapterInUse, int monitorInUse, OpenedPicture& picture, const DisplayChoice& choice,
                  pictures::Framebuffer& framebuffer) {
  // Tested before the framebuffer is replaced, so Refused leaves the caller's one as it was; after
  // ReadError it has already been overwritten.
  if (!adapterShows(choice.displayType, adapterInUse, monitorInUse)) return Drawn::Refused;
  framebuffer = pictures::framebufferFor(choice.displayType);
  if (!keepsAdapterColours(choice.displayType, choice.fileType, adapterInUse)) {
    // A palette that cannot be read is not reported: the mode's own colours stay.
    if (const auto palette = pictures::readPcxPalette(picture.file, picture.header, choice.displayType)) {
      framebuffer.setPalette(*palette);
    }
  }
  return pictures::decodePcx(picture.file, picture.header, framebuffer) == pictures::PcxError::None ? Drawn::Shown
                                                                                                   : Drawn::ReadError;
}

}  // namespace viewer::picture

/*
 * Takes a linked picture through opening, choice of display, drawing and region lines, stopping at
 * the first stage that fails. Faults of the picture are reported at the link that led to it,
 * faults of a region line at that line in the region file. Links of good hot spots go back to the
 * caller through a callback while the region file is being read. The file stamps gathered on the
 * way are returned even after a later failure.
 */
#include "tools/check/picture_check.h"

#include "platform/pictures/framebuffer.h"
#include "platform/pictures/graphics_config.h"
#include "viewer/console/messages.h"
#include "viewer/core/open_document.h"
#include "viewer/picture/picture_file.h"
#include "viewer/picture/picture_name.h"
#include "viewer/picture/pictures.h"
#include "viewer/picture/region_file.h"

namespace tools::check {
namespace {

namespace picture = viewer::picture;
using picture::RegionSkip;

// There is no default label, so a compiler can warn when a new RegionSkip value has no text here.
// None yields an empty string; the caller asks only about lines that gave no region.
std::string skipReason(RegionSkip skip) {
  switch (skip) {
    case RegionSkip::BadNumber: return "a number is not ended by a space (a tab, a letter or a missing number)";
    case RegionSkip::NumberTooLarge: return "a number is 5000 or more";
    case RegionSkip::MissingLink: return "the hot spot has no link";
    case RegionSkip::OutsidePicture: return "the hot spot lies outside its picture";
    case RegionSkip::CaptureTooLarge: return "the hot spot is too large to blink (its capture passes 8192 bytes)";
    case RegionSkip::NoLeadingDelimiter: return "the link does not begin with the leading delimiter";
    case RegionSkip::NoTrailingDelimiter: return "the link has no trailing delimiter";
    case RegionSkip::None: break;
  }
  return {};
}

// The region file's lines, each skipped one reported and each hot spot's link followed.
std::optional<platform::FileStamp> checkRegions(Findings& findings, const SetPaths& paths,
                                                const platform::DirectoryHandle& directory,
                                                const picture::OpenedPicture& opened, int displayType,
                                                viewer::Delimiters delimiters, const HotSpotLink& follow) {
  // The name derives from the path under which the picture was opened, not from the name in the
  // link.
  const std::string name = picture::regionFilePath(opened.path);
  std::optional<platform::InputFile> file = viewer::openByName(directory, name);
  // A picture without a region file is normal, so nothing is reported.
  if (!file) return std::nullopt;
  const std::string shown = paths.shown(directory, name);
  // The limits depend on the chosen display type as well as the picture header, so the same region
  // line can pass for one display and be skipped for another.
  const picture::RegionLimits limits = picture::regionLimits(opened.header, displayType, delimiters);
  picture::forEachRegionLine([&file](std::span<char> buffer) { return file->read(buffer); },
                             [&](std::string_view line, int number) {
                               const picture::RegionLine read = picture::readRegionLine(line, limits);
                               const Site site{shown, number, 1};
                               // A region that reads well but has an empty target falls through
                               // both branches: it is neither reported nor followed.
                               if (!read.region) {
                                 findings.error(site, "skipped: " + skipReason(read.skip));
                               } else if (!read.region->target.empty()) {
                                 follow(site, {read.region->target, read.region->argument});
                               }
                             });
  // Taken from the open file rather than by name, so the stamp belongs to the file whose lines
  // were just read.
  return platform::stampOf(*file);
}

}  // namespace

std::vector<platform::FileStamp> checkPicture(Findings& findings, const SetPaths& paths,
                                              const platform::DirectoryHandle& directory, const std::string& name,
                                              viewer::Delimiters delimiters, const Site& link,
                                              const HotSpotLink& follow) {
  std::optional<picture::OpenedPicture> opened = picture::openPicture(directory, name);
  if (!opened) {
    findings.error(link, name + ": " + viewer::messageText(viewer::NoPcxHeader));
    return {};
  }
  std::vector<platform::FileStamp> read;
  // Recorded before the picture is judged, so a picture that cannot be shown still counts as
  // reached by a link.
  if (const auto stamp = platform::stampOf(opened->file)) read.push_back(*stamp);
  // Left at its defaults, so the outcome does not depend on the machine that runs the check.
  const platform::pictures::GraphicsSetup setup;
  const std::optional<picture::DisplayChoice> choice = picture::chooseDisplay(opened->header, setup);
  if (!choice) {
    findings.error(link, name + ": " + viewer::messageText(viewer::NotValidPcx));
    return read;
  }
  platform::pictures::Framebuffer framebuffer;
  // Drawn into a framebuffer that is dropped afterwards; only the result matters, as decoding
  // faults come to light while drawing.
  const picture::Drawn drawn = picture::drawPicture(picture::adapterInUse(setup), setup.config.primaryMonitor,
                                                    *opened, *choice, framebuffer);
  if (drawn == picture::Drawn::Refused) {
    findings.error(link, name + ": " + viewer::messageText(viewer::CantShowPicture) + " (display type " +
                             std::to_string(choice->displayType) + " on the default VGA)");
    return read;
  }
  if (drawn == picture::Drawn::ReadError) {
    findings.error(link, name + ": the picture does not decode: " + viewer::messageText(viewer::ReadError));
    return read;
  }
  // Reached only when the picture was drawn, so hot spots of a failed picture are neither checked
  // nor followed.
  if (auto stamp = checkRegions(findings, paths, directory, *opened, choice->displayType, delimiters, follow)) {
    read.push_back(*stamp);
  }
  return read;
}

}  // namespace tools::check

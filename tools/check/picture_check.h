// A picture link, checked as the reader would show it on the default adapter (VGA with an analog
// colour monitor): the header, the display type, the decoding, and each line of the region file,
// whose hot spots are handed on to be followed like links.
#pragma once

#include <functional>
#include <optional>

#include "platform/system/directory_handle.h"
#include "platform/system/file_stamp.h"
#include "tools/check/findings.h"
#include "tools/check/set_paths.h"
#include "viewer/core/links.h"

namespace tools::check {

// A hot spot's link, at its place in the region file.
using HotSpotLink = std::function<void(const Site& site, const viewer::LinkParts& link)>;

// The stamps of the picture and of its region file that were read (the picture's alone when it
// has none), for knowing which files the links reach; empty when the picture was not found.
std::vector<platform::FileStamp> checkPicture(Findings& findings, const SetPaths& paths,
                                              const platform::DirectoryHandle& directory, const std::string& name,
                                              viewer::Delimiters delimiters, const Site& link,
                                              const HotSpotLink& follow);

}  // namespace tools::check

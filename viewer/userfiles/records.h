// The records that the reader writes to its user files. Each names a document by its full path
// between "<" and ">", so that with the default delimiters the record is a link back to it.
#pragma once

#include <string>
#include <string_view>

#include "viewer/core/document.h"

namespace viewer {

// path as it stands when it names a drive or a directory (a colon, a backslash or a slash), else
// currentDir and path joined by "/".
std::string recordPath(std::string_view path, std::string_view currentDir);

// TRACK.TXT: "<path> event" and CR LF.
std::string trackRecord(std::string_view path, std::string_view currentDir, std::string_view event);
// The line that starts each run in append mode.
std::string trackSeparator();
// BOOKMARK.TXT: "<path> " and the document's first line as it is held, with its own line end. A
// document without lines (a picture) gets an empty text and CR LF.
std::string bookmarkRecord(const Document& document, std::string_view currentDir);
// FLAG.TXT: the flag text and CR LF.
std::string flagRecord(std::string_view text);
// CLIP.TXT: an empty line, "==== <path>", and the lines first..last as they are held.
std::string clipRecord(const Document& document, std::string_view currentDir, std::int32_t first,
                       std::int32_t last);

}  // namespace viewer

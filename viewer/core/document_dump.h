// The display lines of a document as plain text, for scripts, diffs and pagers: the lines the
// reader makes (wrapped, tabs expanded), each byte as its screen glyph in UTF-8, a screen image as
// its 25 rows, a UTF-8 document in its own characters. With links, each link is marked with a
// number in brackets before it, and a list of the numbered links and their targets follows the
// text, as lynx -dump lists its references.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/system/directory_handle.h"
#include "viewer/console/messages.h"
#include "viewer/core/links.h"

namespace viewer {

struct DumpOptions {
  bool links = false;
  Delimiters delimiters;
};

// Receives the dump piece by piece.
using DumpSink = std::function<void(std::string_view)>;

// Opens the document name (against directory) as the reader opens its first one and writes its
// lines to write, each ended by a line feed. Nothing is written when it cannot be opened.
MessageId dumpDocument(const platform::DirectoryHandle& directory, const std::string& name,
                       const DumpOptions& options, const DumpSink& write);

}  // namespace viewer

// Opening a document: a file of exactly 4000 bytes is a screen image, any other file is text; a
// name not found is looked for once more in the folder named by its first three letters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/directory_handle.h"
#include "platform/system/input_file.h"
#include "viewer/console/messages.h"
#include "viewer/core/document.h"
#include "viewer/core/line_reader.h"
#include "viewer/core/parallel_load.h"

namespace viewer {

// Makes the lines of the glossary entry for word into lines, and leaves the key found in word.
using EntryBuilder = std::function<MessageId(std::string& word, LineStore& lines)>;

// What watches a load: the user, who may stop a long one, and the memory it may take.
struct LoadWatch {
  // Asked between pieces of a file; true stops the load, with the document as it was.
  std::function<bool()> stopRequested;
  // Bytes the document may take; negative for what the system says is available.
  std::int64_t memoryAvailable = -1;
  // Given the first bytes (a megabyte or so) of a text of two megabytes or more, once they are read.
  std::function<void(std::string_view start)> textStart;
};

// The display lines of the start of a text (the bytes up to its last line end), when they come out
// as they will in the whole text: when they are ASCII, or not UTF-8 (so the whole text is not);
// nullopt otherwise, and for bytes without a line end.
std::optional<LineStore> linesOfTextStart(std::string_view start);

// Replaces the content of document by the file name (or, for DocKind::Glossary, the glossary entry
// for the word name, through buildEntry). The cursor, the page and the link are left for the page
// display to set. On any failure the document stays exactly as it was: NotEnoughMemory at once for
// a file too large for the memory there is, Stopped when watch stopped the load.
// A relative name is taken against directory.
MessageId openDocument(Document& document, const platform::DirectoryHandle& directory, std::string name,
                       DocKind kindWanted, const EntryBuilder& buildEntry = {}, const LoadWatch& watch = {});

// The lines of a text file (encoding, when given, tells which the file was in), or of a screen
// image (whose bytes go to image).
MessageId buildTextLines(const ByteSource& source, LineStore& lines, std::size_t sizeHint = 0,
                         TextEncoding* encoding = nullptr);
// The same for a text of known size, read and cut in pieces side by side (parallel_load.h).
MessageId buildTextLines(const PositionedSource& source, std::size_t pieces, LineStore& lines,
                         TextEncoding* encoding = nullptr);
MessageId buildScreenLines(const ByteSource& source, LineStore& lines,
                           platform::ScreenImage& image);

// The file that a name from a document set (backslashes, any letter case) leads to in directory.
std::optional<platform::InputFile> openByName(const platform::DirectoryHandle& directory, std::string_view name);

// The second place to look for name: CHA/CHAPTER.TXT for CHAPTER.TXT. None for a name holding a
// colon or a path separator, or whose part before the first full stop is shorter than 3 letters.
bool fallbackPath(std::string_view name, std::string& out);

// The last component of path (after the last slash, backslash or colon), "[NULL]" when empty.
std::string_view pathTail(std::string_view path);

}  // namespace viewer

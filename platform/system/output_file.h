// Changing files on disk: appending bytes to one, emptying one, removing one. Only regular files
// are changed, never the file behind a symbolic link (see WritableFile).
#pragma once

#include <string>
#include <string_view>

#include "platform/system/file_fault.h"

namespace platform {

// Appends bytes at the end of the file at path, creating it when it is not there. Each call opens
// and closes the file, so what was appended stays even when the program is stopped later. The
// bytes land whole or not at all: a failure (a full disk) takes back what got written of them,
// and another writer's bytes never land in the middle of them. False when the file can be
// neither opened nor created, or the bytes could not be written.
bool appendToFile(const std::string& path, std::string_view bytes, const FileFault& fault = {});

// Empties the existing file at path where it stands, which needs no right to write its directory.
// False when there is no such file or it may not be written.
bool emptyFile(const std::string& path);

// Removes the file at path when it is a regular file; a link, a directory, a device or a named
// pipe is never removed. False when there was nothing to remove or it could not be removed.
bool removeFile(const std::string& path);

}  // namespace platform

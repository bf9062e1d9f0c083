// Changing files on disk: appending bytes to one, removing one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends bytes at the end of the file at path, creating it when it is not there. Each call opens
// and closes the file, so what was appended stays even when the program is stopped later. False
// when the file can be neither opened nor created, or not all bytes were written.
bool appendToFile(const std::string& path, std::string_view bytes);

// Removes the file at path; a directory is never removed. False when there was nothing to remove
// or it could not be removed.
bool removeFile(const std::string& path);

}  // namespace platform

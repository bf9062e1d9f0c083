// Finding the directory a document, a link or a history entry names, ready to become the reader's
// current directory. Nothing here changes the current directory: the caller makes the directory
// current once the step that needs it has succeeded, so a failed step leaves nothing to undo.
#pragma once

#include <optional>
#include <string>

#include "platform/system/directory_handle.h"
#include "viewer/core/viewer.h"

namespace viewer {

// A directory kept by the reader itself (the start directory, a history entry's): as it is, then
// as a document set would name it. nullopt for a drive letter (no drives here) or a directory
// that cannot be entered.
std::optional<platform::DirectoryHandle> openKeptDirectory(const Viewer& viewer, const std::string& path);
// A directory named by a document, as a host path. A DOS set names directories from the root of
// its drive (\BOOKS\HISTORY): the start directory stands for that root. A name with a leading
// slash is a host path; any other is taken against the current directory.
std::string documentDirectory(const Viewer& viewer, const std::string& path);
// The same rule for a reader standing in current, started in startDir.
std::string documentDirectory(const platform::DirectoryHandle& current, const std::string& startDir,
                              const std::string& path);
// The directory named by a document's "CD" link into entered: -1 for a directory on a network
// file system (entered is left alone), 1 done, 0 when it cannot be entered.
int openLinkedDirectory(const Viewer& viewer, const std::string& path, platform::DirectoryHandle& entered);
int openLinkedDirectory(const platform::DirectoryHandle& current, const std::string& startDir,
                        const std::string& path, platform::DirectoryHandle& entered);

}  // namespace viewer

// The directory the process started in and what kind of file system holds a path.
#pragma once

#include <string>

#include "platform/system/directory_handle.h"

namespace platform {

// The absolute working directory, "" when it cannot be read (it was removed, say). Read once at
// start: the process never changes it.
std::string currentDirectory();
// 1 when path lies on a network file system (NFS, SMB/CIFS, a network FUSE mount), 0 when local,
// -1 when it cannot be told.
int isRemoteFileSystem(const std::string& path);
int isRemoteFileSystem(const DirectoryHandle& directory);

// The type of the file system that mountTable (a file in the form of /proc/self/mounts) mounts
// deepest above path, an absolute path without links; "" when no entry holds it.
std::string mountedFileSystemType(const std::string& path, const std::string& mountTable);

}  // namespace platform

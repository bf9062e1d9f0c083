// The working directory and what kind of file system holds a path.
#pragma once

#include <string>

namespace platform {

// The absolute working directory, "" when it cannot be read (it was removed, say).
std::string currentDirectory();
// Makes path the working directory; false when it is not a directory that can be entered.
bool changeDirectory(const std::string& path);
// 1 when path lies on a network file system (NFS, SMB/CIFS, a network FUSE mount), 0 when local,
// -1 when it cannot be told.
int isRemoteFileSystem(const std::string& path);

// The type of the file system that mountTable (a file in the form of /proc/self/mounts) mounts
// deepest above path, an absolute path without links; "" when no entry holds it.
std::string mountedFileSystemType(const std::string& path, const std::string& mountTable);

}  // namespace platform

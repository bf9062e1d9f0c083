/*
 * Turns a directory name into an open handle, taken against the reader's current directory. A name
 * the reader kept is tried raw, then resolved; a document's name goes through documentDirectory
 * first, which puts startDir before a leading backslash. The Viewer overloads only pass on
 * currentDir and startDir.
 */
#include "viewer/core/current_directory.h"

#include "platform/system/directory.h"
#include "platform/system/host_path.h"

namespace viewer {
namespace {

// Only the second character is tested, so a host name such as "a:b" counts as a drive too.
bool namesDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

}  // namespace

std::optional<platform::DirectoryHandle> openKeptDirectory(const Viewer& viewer, const std::string& path) {
  if (path.empty() || namesDrive(path)) return std::nullopt;
  // The directories kept here come from the host, where a backslash is part of a name: as they
  // are first, then as a document set would name them.
  if (auto directory = platform::DirectoryHandle::openAt(viewer.currentDir, path)) return directory;
  return platform::DirectoryHandle::openAt(viewer.currentDir, platform::resolvePath(viewer.currentDir, path));
}

std::string documentDirectory(const Viewer& viewer, const std::string& path) {
  return documentDirectory(viewer.currentDir, viewer.startDir, path);
}

std::string documentDirectory(const platform::DirectoryHandle& current, const std::string& startDir,
                              const std::string& path) {
  if (!path.empty() && path[0] == '\\') {
    // No separator is added: the path still has its leading backslash when it is joined to
    // startDir.
    return platform::resolvePath(current, startDir + platform::slashPath(path));
  }
  return platform::resolvePath(current, path);
}

int openLinkedDirectory(const Viewer& viewer, const std::string& path, platform::DirectoryHandle& entered) {
  return openLinkedDirectory(viewer.currentDir, viewer.startDir, path, entered);
}

int openLinkedDirectory(const platform::DirectoryHandle& current, const std::string& startDir,
                        const std::string& path, platform::DirectoryHandle& entered) {
  if (path.empty() || namesDrive(path)) return 0;
  std::optional<platform::DirectoryHandle> directory =
      platform::DirectoryHandle::openAt(current, documentDirectory(current, startDir, path));
  if (!directory) return 0;
  if (platform::isRemoteFileSystem(*directory) == 1) return -1;
  // Assigned only after both checks, so a result of 0 or -1 leaves the caller's handle as it was.
  entered = std::move(*directory);
  return 1;
}

}  // namespace viewer

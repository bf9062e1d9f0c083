#include "platform/system/directory.h"

#include <mntent.h>
#include <sys/statfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {
namespace {

// statfs f_type values of network file systems.
constexpr std::array<long, 8> networkMagics = {
    0x6969,                    // NFS
    0xFF534D42,                // CIFS
    0x517B,                    // SMB
    0xFE534D42,                // SMB2
    0x564C,                    // NCP
    0x6B414653,                // AFS
    0x73757245,                // Coda
    0x0BD00BD0,                // Lustre
};
constexpr long FuseMagic = 0x65735546;

bool namesNetworkProtocol(const std::string& type) {
  for (const char* network : {"sshfs", "smb", "nfs", "webdav", "davfs", "ftp", "s3", "gcsfuse", "rclone"}) {
    if (type.find(network) != std::string::npos) return true;
  }
  return false;
}

// A FUSE mount counts as remote when its file system type names a network protocol.
bool fuseMountIsNetwork(const std::string& path) {
  char resolved[4096];
  const std::string real = ::realpath(path.c_str(), resolved) ? resolved : path;
  return namesNetworkProtocol(mountedFileSystemType(real, "/proc/self/mounts"));
}

int isRemote(const struct statfs& info, const std::string& path) {
  const long type = static_cast<long>(info.f_type);
  for (long magic : networkMagics) {
    if (type == magic) return 1;
  }
  if (type == FuseMagic) return fuseMountIsNetwork(path) ? 1 : 0;
  return 0;
}

}  // namespace

std::string mountedFileSystemType(const std::string& path, const std::string& mountTable) {
  std::unique_ptr<FILE, int (*)(FILE*)> mounts(::setmntent(mountTable.c_str(), "re"), ::endmntent);
  if (!mounts) return {};
  std::string deepest;
  std::string type;
  // getmntent decodes the octal escapes (\040 for a space) that the kernel writes in the table.
  mntent entry{};
  std::array<char, 4096> strings{};
  while (::getmntent_r(mounts.get(), &entry, strings.data(), static_cast<int>(strings.size()))) {
    const std::string_view mountPoint = entry.mnt_dir;
    const bool inside = path.starts_with(mountPoint) &&
                        (path.size() == mountPoint.size() || mountPoint == "/" ||
                         path[mountPoint.size()] == '/');
    // A later mount on the same point hides the earlier one.
    if (inside && mountPoint.size() >= deepest.size()) {
      deepest = mountPoint;
      type = entry.mnt_type;
    }
  }
  return type;
}

std::string currentDirectory() {
  std::unique_ptr<char, decltype(&::free)> path(::getcwd(nullptr, 0), ::free);
  return path ? std::string(path.get()) : std::string();
}


int isRemoteFileSystem(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return -1;
  return isRemote(info, path);
}

int isRemoteFileSystem(const DirectoryHandle& directory) {
  struct statfs info {};
  if (::fstatfs(directory.descriptor(), &info) != 0) return -1;
  return isRemote(info, directory.path());
}

}  // namespace platform

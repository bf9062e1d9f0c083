#include "platform/system/directory.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>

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

// A FUSE mount counts as remote when its file system type names a network protocol.
bool fuseMountIsNetwork(const std::string& path) {
  std::ifstream mounts("/proc/self/mounts");
  std::string device, mountPoint, type, best, bestType;
  std::string line;
  char resolved[4096];
  const std::string real = ::realpath(path.c_str(), resolved) ? resolved : path;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    if (!(fields >> device >> mountPoint >> type)) continue;
    const bool inside = real.compare(0, mountPoint.size(), mountPoint) == 0 &&
                        (real.size() == mountPoint.size() || mountPoint == "/" ||
                         real[mountPoint.size()] == '/');
    if (inside && mountPoint.size() >= best.size()) {
      best = mountPoint;
      bestType = type;
    }
  }
  for (const char* network : {"sshfs", "smb", "nfs", "webdav", "davfs", "ftp", "s3", "gcsfuse", "rclone"}) {
    if (bestType.find(network) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string currentDirectory() {
  std::unique_ptr<char, decltype(&::free)> path(::getcwd(nullptr, 0), ::free);
  return path ? std::string(path.get()) : std::string();
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool changeDirectory(const std::string& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

int isRemoteFileSystem(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return -1;
  const long type = static_cast<long>(info.f_type);
  for (long magic : networkMagics) {
    if (type == magic) return 1;
  }
  if (type == FuseMagic) return fuseMountIsNetwork(path) ? 1 : 0;
  return 0;
}

}  // namespace platform

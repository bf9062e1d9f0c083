// The remote-drive test: which mount holds a path, read from a mount table as the kernel writes it.
#include "platform/system/directory.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

TEST(MountTable, TheDeepestMountAboveAPathGivesItsType) {
  TempDirectory dir;
  // The kernel writes a space in a mount point as \040, a tab as \011 and a backslash as \134.
  const std::string table = dir.write("mounts",
                                      "/dev/sda1 / ext4 rw,relatime 0 0\n"
                                      "host:/share /mnt/my\\040books fuse.sshfs rw 0 0\n"
                                      "tmpfs /mnt/my\\040books/cache tmpfs rw 0 0\n"
                                      "//srv/dos /mnt/dos\\011set\\134a cifs rw 0 0\n"
                                      "/dev/sdb1 /mnt/my ext4 rw 0 0\n"
                                      "tmpfs /srv tmpfs rw 0 0\n"
                                      "server:/export /srv nfs4 rw 0 0\n");
  const struct {
    std::string path;
    std::string type;
  } cases[] = {
      {"/mnt/my books", "fuse.sshfs"},
      {"/mnt/my books/chapter/START.TXT", "fuse.sshfs"},
      {"/mnt/my books/cache/x", "tmpfs"},
      {"/mnt/my booksellers", "ext4"},
      {"/mnt/my/x", "ext4"},
      {"/mnt/dos\tset\\a/START.TXT", "cifs"},
      {"/srv/docs", "nfs4"},  // mounted over the earlier mount, which it hides
      {"/home/ann", "ext4"},
  };
  for (const auto& c : cases) EXPECT_EQ(mountedFileSystemType(c.path, table), c.type) << c.path;
  EXPECT_EQ(mountedFileSystemType("/home/ann", dir.path() + "/none"), "");
}

TEST(MountTable, ALocalDirectoryIsNotRemote) {
  TempDirectory dir;
  EXPECT_EQ(isRemoteFileSystem(dir.path()), 0);
  EXPECT_EQ(isRemoteFileSystem(dir.path() + "/missing"), -1);
}

}  // namespace
}  // namespace platform

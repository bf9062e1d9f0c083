// The one owner of a descriptor: it is closed exactly once, by whoever holds it last.
#include "platform/system/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

using platform::UniqueFd;

// F_GETFD only asks for the flags, so the check leaves the descriptor as it is.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Closes nothing itself: each test closes the ends that no UniqueFd has taken.
struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
  int ends[2] = {-1, -1};
};

TEST(UniqueFd, TheLastHolderClosesIt) {
  const Pipe pipe;
  const int fd = pipe.ends[0];
  {
    UniqueFd first(fd);
    UniqueFd second(std::move(first));
    EXPECT_EQ(first.get(), -1);
    // Moving through a second name reaches the self-assignment without a compiler warning about
    // it.
    UniqueFd& same = second;
    second = std::move(same);
    EXPECT_TRUE(isOpen(fd)) << "moving to itself must not close it";
    UniqueFd third;
    third = std::move(second);
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(third.get(), fd);
    EXPECT_TRUE(isOpen(fd));
  }
  // All three holders are gone here, but only the third still held the number.
  EXPECT_FALSE(isOpen(fd));
  ::close(pipe.ends[1]);
}

TEST(UniqueFd, ReleaseGivesItUpAndResetClosesTheOneHeld) {
  const Pipe pipe;
  UniqueFd held(pipe.ends[0]);
  held.reset(pipe.ends[1]);
  EXPECT_FALSE(isOpen(pipe.ends[0]));
  EXPECT_EQ(held.release(), pipe.ends[1]);
  // After the release nothing is held, so this reset must leave the write end open.
  held.reset();
  EXPECT_TRUE(isOpen(pipe.ends[1])) << "released, so no longer ours to close";
  ::close(pipe.ends[1]);
}

TEST(UniqueFd, ADroppedDescriptorKeepsErrnoAndAnExplicitCloseReports) {
  const Pipe pipe;
  {
    UniqueFd dropped(pipe.ends[0]);
    // Set before the scope ends, so the destructor's close runs after it and could overwrite it.
    errno = ENOSPC;
  }
  EXPECT_EQ(errno, ENOSPC) << "the failure being reported must survive the clean-up";

  UniqueFd closed(pipe.ends[1]);
  EXPECT_TRUE(closed.close());
  EXPECT_FALSE(isOpen(pipe.ends[1]));
  EXPECT_TRUE(closed.close()) << "nothing held, nothing to fail";

  // Duplicating and closing at once gives a number known to be unused, provided that descriptor 0
  // is open.
  const int spare = ::dup(0);
  ASSERT_GE(spare, 0);
  ::close(spare);
  UniqueFd stale(spare);  // a number that is closed already
  errno = 0;
  EXPECT_FALSE(stale.close());
  EXPECT_EQ(errno, EBADF);
}

}  // namespace

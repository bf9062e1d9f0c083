// Starting a child with the streams, process group and signal set-up asked for.
#include "platform/system/spawn_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/system/process.h"

namespace platform {
namespace {

// The status of a child started from request, or -1 when it could not be started.
int statusOf(const SpawnRequest& request) {
  // An empty result means no child was started, so there is nothing to wait for. The tests tell
  // that -1 apart from what a started child gives: 0 or another exit status, or 128 plus the
  // number of the signal that ended it.
  const std::optional<pid_t> child = spawnChild(request);
  return child ? waitForChild(*child) : -1;
}

// The line stays one argument after -c, so the shell parses its quotes and semicolons itself. "sh"
// is only the child's argv[0]; the program run is named by its full path.
SpawnRequest shellLine(const std::string& line) { return {.program = "/bin/sh", .argv = {"sh", "-c", line}}; }

// Reading ends when every write end of the pipe is closed. A caller that still holds one itself
// would wait here for ever.
std::string readAll(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

TEST(SpawnChild, GivesTheChildTheStandardStreamsAskedFor) {
  int input[2];
  int output[2];
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
  // Five bytes fit in an empty pipe, so this does not block although nobody reads yet.
  ASSERT_EQ(::write(input[1], "line\n", 5), 5);
  ::close(input[1]);
  SpawnRequest request = shellLine("read got; echo \"out $got\"; echo err >&2");
  // Output and errors share one write end, so both lines arrive in one pipe in the order the shell
  // wrote them.
  request.standardStreams = {input[0], output[1], output[1]};
  const std::optional<pid_t> child = spawnChild(request);
  ::close(input[0]);
  ::close(output[1]);
  ASSERT_TRUE(child);
  // The end of the output comes when the child exits, as our own copy of output[1] is closed by
  // now.
  EXPECT_EQ(readAll(output[0]), "out line\nerr\n");
  EXPECT_EQ(waitForChild(*child), 0);
  ::close(output[0]);
}

TEST(SpawnChild, StartsTheChildAsTheLeaderOfAGroupOfItsOwnOnlyWhenAsked) {
  // Fields 1 and 5 of /proc/PID/stat are the process id and its group's.
  SpawnRequest request = shellLine("set -- $(cat /proc/$$/stat); [ \"$1\" = \"$5\" ]");
  // $$ is the shell's own id even inside $( ), so cat reads the shell's entry. Without the request
  // the child stays in the group of the test, and the comparison fails.
  EXPECT_NE(statusOf(request), 0);
  request.ownProcessGroup = true;
  EXPECT_EQ(statusOf(request), 0);
}

// While alive, SIGINT is ignored and SIGUSR1 blocked here, as a caller may have them.
class SignalsChangedHere {
 public:
  SignalsChangedHere() {
    struct sigaction ignore {};
    // An ignored signal stays ignored across exec, while a handler would be reset, so only SIG_IGN
    // can reach the new program.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    sigset_t user;
    sigemptyset(&user);
    sigaddset(&user, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &user, &mask_);
  }
  // The whole former mask is put back, not just SIGUSR1 unblocked, since it may have been blocked
  // before.
  ~SignalsChangedHere() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }

 private:
  struct sigaction interrupt_ {};
  sigset_t mask_;
};

TEST(SpawnChild, SetsTheSignalsAtTheirDefaultsAndUnblocksThemOnlyWhenAsked) {
  const SignalsChangedHere changed;
  struct Case {
    bool interruptAtDefault;
    bool noSignalsBlocked;
    int status;
  };
  // The shell signals itself with SIGINT first. With both settings asked for it therefore ends by
  // SIGINT, 128 + 2 = 130, and never reaches SIGUSR1; with neither, both signals are held off and
  // exit 0 is reached.
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 128 + SIGINT}, Case{false, true, 128 + SIGUSR1},
                        Case{true, true, 128 + SIGINT}}) {
    SpawnRequest request = shellLine("kill -INT $$; kill -USR1 $$; exit 0");
    if (c.interruptAtDefault) request.signalsAtDefault = {SIGINT};
    request.noSignalsBlocked = c.noSignalsBlocked;
    EXPECT_EQ(statusOf(request), c.status) << c.interruptAtDefault << c.noSignalsBlocked;
  }
}

TEST(SpawnChild, TellsWhatCouldNotBeStarted) {
  const DirectoryHandle none;
  const std::optional<DirectoryHandle> root = DirectoryHandle::open("/");
  ASSERT_TRUE(root);
  SpawnRequest inNone = shellLine("exit 0");
  // The request keeps only a pointer, so the handle has to live until the child is started.
  inNone.directory = &none;
  SpawnRequest inRoot = shellLine("[ \"$(pwd)\" = / ]");
  inRoot.directory = &*root;
  EXPECT_EQ(statusOf(inRoot), 0);
  EXPECT_EQ(statusOf(inNone), -1) << "a handle holding no directory must not leave the child where we stand";
  EXPECT_EQ(statusOf({.program = "/nonexistent/program"}), -1);
  EXPECT_EQ(statusOf({}), -1);
}

}  // namespace
}  // namespace platform

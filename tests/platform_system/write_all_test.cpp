// Writing every byte, whatever interrupts or shortens the writes on the way.
#include "platform/system/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

namespace {

void onSignal(int) {}

// A handler without SA_RESTART, so that a write blocked on a full pipe fails with EINTR.
class InterruptingSignal {
 public:
  InterruptingSignal() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, &previous_);
  }
  ~InterruptingSignal() { ::sigaction(SIGUSR1, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

// Whether the thread sleeps, as it does blocked in a write to a full pipe.
bool isSleeping(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto end = line.rfind(')');
  return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'S';
}

// Fills the pipe, so that the next blocking write waits with nothing written.
void fill(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, status | O_NONBLOCK);
  const std::string chunk(4096, 'f');
  while (::write(fd, chunk.data(), chunk.size()) > 0) {
  }
  ::fcntl(fd, F_SETFL, status);
}

TEST(WriteAll, EveryByteArrivesInOrderThroughInterruptionsAndShortWrites) {
  const InterruptingSignal interrupting;
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  fill(ends[1]);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);

  // The writer is interrupted once while it waits with nothing written, which fails that write
  // with EINTR; then before every read, which cuts the writes short.
  const pthread_t writer = ::pthread_self();
  const pid_t writerThread = ::gettid();
  std::string received;
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!isSleeping(writerThread) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    char buffer[4096];
    for (;;) {
      ::pthread_kill(writer, SIGUSR1);
      const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const bool written = platform::writeAll(ends[1], bytes);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(written);
  const std::size_t filled = received.find_first_not_of('f');
  ASSERT_NE(filled, std::string::npos);
  EXPECT_TRUE(received.substr(filled) == bytes) << received.size() - filled << " of " << bytes.size() << " bytes arrived";
}

TEST(WriteAll, AFailedWriteIsReported) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  ::close(ends[0]);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  errno = 0;
  EXPECT_FALSE(platform::writeAll(ends[1], "nobody reads this"));
  EXPECT_EQ(errno, EPIPE);
  siginfo_t info{};
  const timespec noWait{};
  ::sigtimedwait(&pipeSignal, &info, &noWait);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(ends[1]);
}

}  // namespace

/*
 * The constructor starts a thread that wakes every 200 ms and aborts the process once the last
 * beat is older than the limit; the destructor sets a flag under the mutex, wakes the thread and
 * joins it.
 */
#include "tests/monkey/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace monkey {

Watchdog::Watchdog(std::chrono::seconds limit, std::function<std::string()> report)
    : limit_(limit), report_(std::move(report)), lastBeat_(now()), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  thread_.join();
}

std::int64_t Watchdog::now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Watchdog::watch() {
  std::unique_lock lock(mutex_);
  const std::int64_t limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count();
  while (!stop_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; })) {
    // Equality passes: with a limit of 2 s, a beat 2000 ms old goes on waiting and one of 2001 ms
    // aborts.
    if (now() - lastBeat_.load(std::memory_order_relaxed) <= limitMs) continue;
    std::fprintf(stderr, "monkey: no key read for %lld s, the reader hangs\n%s\n",
                 static_cast<long long>(limit_.count()), report_().c_str());
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace monkey

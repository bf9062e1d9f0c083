// Tells a hang from slowness: a thread that aborts the run, with the seed and the last keys, when
// no key has been read for a long time (seconds, so that a sanitizer build is never taken for a
// hang).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace monkey {

class Watchdog {
 public:
  // report: what to print before aborting.
  Watchdog(std::chrono::seconds limit, std::function<std::string()> report);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // A key has been read: the program answered the one before.
  void beat() { lastBeat_.store(now(), std::memory_order_relaxed); }

 private:
  static std::int64_t now();
  void watch();

  const std::chrono::seconds limit_;
  const std::function<std::string()> report_;
  std::atomic<std::int64_t> lastBeat_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace monkey

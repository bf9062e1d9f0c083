#include "platform/system/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

namespace {

constexpr long NanosecondsPerHundredth = 10'000'000;
constexpr long NanosecondsPerSecond = 1'000'000'000;

timespec monotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

}  // namespace

std::int64_t MonotonicClock::hundredths() {
  const timespec now = monotonicNow();
  return static_cast<std::int64_t>(now.tv_sec) * 100 + now.tv_nsec / NanosecondsPerHundredth;
}

void MonotonicClock::wait(int interval) {
  if (interval <= 0) return;
  // An absolute end, so that a signal in the middle does not stretch the wait when it resumes.
  timespec end = monotonicNow();
  end.tv_sec += interval / 100;
  end.tv_nsec += interval % 100 * NanosecondsPerHundredth;
  if (end.tv_nsec >= NanosecondsPerSecond) {
    end.tv_sec += 1;
    end.tv_nsec -= NanosecondsPerSecond;
  }
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
  }
}

}  // namespace platform

// A clock that moves only when the code under test waits, by exactly what it waits for: a
// dialogue of several seconds runs at once, and its waits can be read off to the hundredth.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/system/clock.h"

namespace testing_support {

class FakeClock final : public platform::Clock {
 public:
  // Read by the modem's thread as well, to time what it receives.
  std::int64_t hundredths() override { return now_.load(); }
  void wait(int interval) override {
    if (interval > 0) now_ += interval;
  }

 private:
  std::atomic<std::int64_t> now_{0};
};

}  // namespace testing_support

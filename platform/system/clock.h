// Time in hundredths of a second, the unit of the modem dialogue's timers. Behind an interface so
// that a test can run a dialogue of several seconds without waiting for them.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Hundredths of a second since a fixed moment of this run; never goes back.
  virtual std::int64_t hundredths() = 0;
  // Returns after at least interval hundredths of a second (at once for 0 or less).
  virtual void wait(int interval) = 0;
};

// The monotonic clock of the host: neither a change of the time of day nor midnight moves it.
class MonotonicClock final : public Clock {
 public:
  std::int64_t hundredths() override;
  void wait(int interval) override;
};

}  // namespace platform

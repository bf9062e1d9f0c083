// The monkeys' random numbers: one stream from a seed, the same on every machine, so that a
// printed seed replays a run; and the seed and the run's length as the user chose them.
#pragma once

#include <cstdint>

namespace monkey {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed) : state_(seed) {}
  // A number below n (0 when n is 0).
  std::uint64_t below(std::uint64_t n);

 private:
  std::uint64_t state_;
};

// PAGEWALK_MONKEY_SEED, else argument, else a seed of the clock.
std::uint64_t chooseSeed(const char* argument);
// PAGEWALK_MONKEY_KEYS when it holds a positive number, else fallback.
long keyCount(long fallback);

}  // namespace monkey

/*
 * Draws numbers by stepping and mixing a 64-bit state, and reads the seed and run length from the
 * environment.
 */
#include "tests/monkey/random_stream.h"

#include <chrono>
#include <cstdlib>

namespace monkey {

// SplitMix64: small, and unlike the standard distributions the same with every library.
std::uint64_t RandomStream::below(std::uint64_t n) {
  // The state advances even when n is 0, so such a call still shifts the numbers that follow.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return n == 0 ? 0 : z % n;
}

std::uint64_t chooseSeed(const char* argument) {
  const char* value = std::getenv("PAGEWALK_MONKEY_SEED");
  if (value == nullptr || *value == '\0') value = argument;
  // Base 0 also accepts hex: 0x10 is seed 16.
  if (value != nullptr && *value != '\0') return std::strtoull(value, nullptr, 0);
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

long keyCount(long fallback) {
  const char* value = std::getenv("PAGEWALK_MONKEY_KEYS");
  if (value == nullptr) return fallback;
  const long count = std::strtol(value, nullptr, 10);
  return count > 0 ? count : fallback;
}

}  // namespace monkey

// Random keys for the monkey, drawn from a seed so that a seed replays the same run: command keys
// most often, then text for prompts, answers, control keys and every other code a keyboard can
// deliver; now and then a burst of keys typed ahead.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tests/monkey/random_stream.h"

namespace monkey {

// One step of typing: keys that arrive while the program is busy, then keys it reads in turn.
struct KeyStep {
  std::vector<int> typedAhead;
  std::vector<int> keys;
};

class KeySource {
 public:
  explicit KeySource(std::uint64_t seed) : random_(seed) {}

  KeyStep next();
  // A number below n, from the same stream as the keys.
  std::uint64_t below(std::uint64_t n) { return random_.below(n); }
  // The most recent keys sent, oldest first, by name; a burst typed ahead stands in brackets.
  // Safe to call from the watchdog while the run goes on.
  std::string recentKeys() const;

 private:
  RandomStream random_;
  int lastKey_ = 0;
  mutable std::mutex recentMutex_;
  std::deque<std::string> recent_;

  int commandKey();
  int walkKey();
  int anyKey();
  std::vector<int> promptText();
  void remember(const KeyStep& step);
};

}  // namespace monkey

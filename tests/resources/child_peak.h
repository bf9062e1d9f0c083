// Runs a piece of work in a child process and reports how far it raised the child's peak resident
// memory (VmHWM), so that one test's large document never weighs on another's measurement.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

struct ChildPeak {
  bool finished = false;      // the work returned within the time allowed
  bool succeeded = false;     // and reported success
  std::int64_t growthBytes = 0;
  std::string failure;        // how it ended otherwise
};

// work runs in the child, which is killed after seconds.
ChildPeak measureInChild(const std::function<bool()>& work, int seconds);

// Bytes of free space on the file system that holds path.
std::int64_t freeBytes(const std::string& path);

}  // namespace testing_support

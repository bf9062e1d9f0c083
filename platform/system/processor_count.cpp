/*
 * Counts the processors in the affinity mask, or takes the standard library's figure when that
 * fails.
 */
#include "platform/system/processor_count.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

int usableProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  // hardware_concurrency() may return 0 for unknown, which becomes 1 here.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace platform

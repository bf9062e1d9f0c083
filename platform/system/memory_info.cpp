/*
 * Finds the MemAvailable line in /proc/meminfo and gives its figure in bytes, or nullopt when no
 * such line can be read.
 */
#include "platform/system/memory_info.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::optional<std::int64_t> availableMemoryBytes() {
  std::FILE* info = std::fopen("/proc/meminfo", "re");
  if (!info) return std::nullopt;
  std::optional<std::int64_t> bytes;
  char line[256];
  while (std::fgets(line, sizeof line, info)) {
    long long kilobytes = 0;
    if (std::strncmp(line, "MemAvailable:", 13) == 0 && std::sscanf(line + 13, "%lld", &kilobytes) == 1) {
      // The kernel counts in units of 1024 bytes: 2048 becomes 2097152.
      bytes = static_cast<std::int64_t>(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(info);
  return bytes;
}

}  // namespace platform

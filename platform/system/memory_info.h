// How much memory the system can still give without swapping or killing a process: the kernel's
// own estimate, MemAvailable. Anonymous memory is granted on demand, so a load that outgrows it is
// not refused by the allocator but ended by the kernel's out-of-memory killer; asking first lets
// the reader refuse it instead.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Bytes available, or nullopt when the system does not say.
std::optional<std::int64_t> availableMemoryBytes();

}  // namespace platform

// Writing every byte of a buffer to a descriptor. Safe in a signal handler: it allocates nothing
// and calls only write(2), so the crash restore of the terminal can use it too.
#pragma once

#include <string_view>

namespace platform {

// Writes all of bytes from the descriptor's position (or at its end, for an appending file),
// again after an interruption and after a short write. False (errno telling why) as soon as a
// write fails or writes nothing; some of the bytes may have been written by then.
bool writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace platform

// Large documents made quickly for the resource tests and benchmarks, and the peak memory they
// are measured by.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

inline constexpr std::int64_t Megabyte = std::int64_t{1} << 20;

// Writes count copies of piece to path, a megabyte at a time.
void writeRepeated(const std::string& path, const std::string& piece, std::int64_t count);

// A file of bytes bytes that takes no room on disk: all zeros.
void writeSparse(const std::string& path, std::int64_t bytes);

// The process's peak resident memory so far (VmHWM), in bytes; -1 when it cannot be read.
std::int64_t peakResidentBytes();

}  // namespace testing_support

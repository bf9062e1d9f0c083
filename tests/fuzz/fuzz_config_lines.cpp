// Any bytes as the lines of a CONFIG.ND: every line the reader gives fits its buffer and holds no
// line end or NUL, and the reader ends within as many lines as there are bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/canary.h"
#include "viewer/userfiles/config_file.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  viewer::ConfigReader reader(file);
  std::string line;
  std::size_t lines = 0;
#ifdef PAGEWALK_FUZZ_CANARY
  int previous = -1;
#endif
  for (int length = reader.readConfigLine(line); length >= 0; length = reader.readConfigLine(line)) {
    require(static_cast<std::size_t>(length) == line.size() && length < viewer::ConfigLineSize);
    for (const char end : {'\r', '\n', '\0'}) require(line.find(end) == std::string::npos);
    require(++lines <= file.size());
#ifdef PAGEWALK_FUZZ_CANARY
    FUZZ_CANARY(previous == viewer::ConfigLineSize - 1 && length == 1,
                "a line of 256 characters followed by one of a single character");
    previous = length;
#endif
  }
  return 0;
}

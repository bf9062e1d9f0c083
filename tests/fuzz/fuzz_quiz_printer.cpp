// Any text through the printer: on screen nothing is written outside the 80 x 25 grid and the
// cursor stays on it; in the file every escape gives back no more bytes than it took.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "examiner/quiz_printer.h"
#include "tests/examiner/memory_teletype.h"
#include "tests/fuzz/canary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  examiner_test::MemoryTeletype screen(false);
  examiner::printText(screen, text);
  if (screen.cursorRow() < 1 || screen.cursorRow() > 25 || screen.cursorColumn() < 1 ||
      screen.cursorColumn() > 80) {
    std::abort();
  }
  for (int row = 1; row <= 25; ++row) {
    if (screen.row(row).size() != 80) std::abort();
  }
  if (examiner::fileText(text).size() > text.size()) std::abort();
  FUZZ_CANARY(screen.row(3).substr(0, 6) == "canary" && screen.cursorRow() == 5, "canary on row 3, cursor on row 5");
  return 0;
}

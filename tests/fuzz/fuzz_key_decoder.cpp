// Any bytes as a terminal sends them to the reader, decoded by curses with the sequences and
// names the key decoder teaches it: every key becomes one of the reader's codes (0 to 255) or is
// refused, a typed character is its CP437 byte, and the bytes never yield more keys than there
// are bytes. Curses runs once for the whole run, on a pipe that each input is written into.
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/key_codes.h"
#include "platform/terminal/key_decoder.h"
#include "tests/fuzz/canary.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

struct Keyboard {
  int input = -1;
  int output = -1;
  std::optional<platform::KeyDecoder> decoder;
};

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

// One key event as the reader takes it; false when curses has nothing more.
bool takeEvent(std::vector<int>& codes) {
  wint_t value = 0;
  const int kind = wget_wch(stdscr, &value);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES) {
    if (const auto code = keyboard().decoder->functionKey(static_cast<int>(value))) {
      require(*code > 0 && *code <= 255);
      codes.push_back(*code);
    }
    return true;
  }
  if (const auto code = platform::KeyDecoder::character(static_cast<char32_t>(value))) {
    require(*code > 0 && *code <= 255);
    require(value < 0x80 ? *code == static_cast<int>(value)
                         : platform::cp437ToUnicode[static_cast<std::size_t>(*code)] == value);
    codes.push_back(*code);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  int ends[2];
  require(::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0);
  FILE* in = ::fdopen(ends[0], "r");
  FILE* out = std::fopen("/dev/null", "w");
  require(in != nullptr && out != nullptr);
  require(newterm("xterm", out, in) != nullptr);
  raw();
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(0);
  keyboard().input = ends[1];
  keyboard().output = ends[0];
  keyboard().decoder.emplace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A pipe holds 64 KiB; a key is a few bytes.
  if (size > 4096) return 0;
  require(::write(keyboard().input, data, size) == static_cast<ssize_t>(size));
  std::vector<int> codes;
  std::size_t events = 0;
  while (takeEvent(codes)) require(++events <= size);
  // An unfinished sequence must not run on into the next input.
  flushinp();
  char rest[4096];
  while (::read(keyboard().output, rest, sizeof rest) > 0) {
  }
  for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
    FUZZ_CANARY(codes[i] == platform::key::CtrlHome && codes[i + 1] == platform::key::F6,
                "Ctrl+Home followed by F6");
  }
  return 0;
}

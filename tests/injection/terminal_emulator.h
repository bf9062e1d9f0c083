// A terminal emulator (libvterm) that reads everything a program wrote to its terminal and tells
// what a person would have been exposed to: the cells as shown, and every escape sequence that
// would reach past the screen (a window title, the clipboard, a hyperlink, a device control or
// application string, a request that makes the terminal answer).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace injection {

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int columns);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Takes the next bytes the program wrote.
  void feed(std::string_view bytes);

  // What the screen shows in a row, one code point per cell (a blank cell is a space).
  std::u32string row(int row) const;
  // The whole screen as UTF-8, one line per row, for failure messages.
  std::string dump() const;

  // Every sequence seen that a program showing outside text must never send, each told in a
  // line: "title: ...", "OSC 52;...", "DCS ...", "APC", "report request CSI 21 t", "reply: ...".
  std::vector<std::string> findings();

 private:
  friend struct EmulatorCallbacks;
  void note(std::string finding) { findings_.push_back(std::move(finding)); }
  // Looks at the raw stream for what the emulator passes over in silence or only acts on later.
  void scanRaw(std::string_view bytes);

  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  std::vector<std::string> findings_;
  unsigned char previous_ = 0;
};

// A code point as UTF-8, and a run of them.
std::string utf8(char32_t code);
std::string utf8(std::u32string_view text);

}  // namespace injection

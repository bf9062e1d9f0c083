// One program on an 80 x 25 pseudo-terminal of its own (TERM=xterm-256color, LANG=C.UTF-8), every
// byte it writes counted and fed to a terminal emulator, whose answers to the program's queries go
// back to it as a real terminal's would. Descriptor 9 of the program is a pipe on which a program
// that knows PAGEWALK_KEY_WAIT_FD tells that it waits for a key.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bench {

using Clock = std::chrono::steady_clock;

// What one cell shows: its character and how it looks, comparable between two moments.
struct CellLook {
  std::uint32_t character = 0;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  unsigned attributes = 0;
  bool operator==(const CellLook&) const = default;
};

class PtySession {
 public:
  // Starts the program (command[0] is a path, run without a shell) in directory.
  PtySession(const std::vector<std::string>& command, const std::string& directory);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // The bytes a terminal sends for typed keys.
  void send(std::string_view bytes);
  // Feeds the emulator until the condition holds of the screen; false at the deadline or when the
  // program ends first.
  bool waitFor(const std::function<bool(const PtySession&)>& condition, Clock::time_point deadline);
  // Feeds the emulator until the program has announced one more key wait than before the last
  // send, then until its output has been quiet a moment; false at the deadline.
  bool waitForKeyWait(Clock::time_point deadline);

  // Row r as text: ASCII as it is, any other character as '?'.
  std::string rowText(int row) const;
  bool screenHolds(std::string_view text) const;
  std::vector<CellLook> cells() const;
  std::size_t bytesRead() const { return bytesRead_; }

 private:
  // Reads what there is, waiting up to waitMs for some; false when nothing came.
  bool pump(int waitMs);
  bool programEnded();

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int announcements_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::size_t bytesRead_ = 0;
  std::size_t waitsSeen_ = 0;
  std::size_t waitsBeforeSend_ = 0;
};

}  // namespace bench

// One program on a pseudo-terminal of its own, every byte it writes fed to a terminal emulator.
// The program runs in a given directory with a clean environment: TERM=xterm-256color,
// LANG=C.UTF-8, HOME the directory, and every outside command made harmless (COMSPEC=/bin/true,
// VIEWER_PRINTER=true, no modem port), so that hostile input can never run or dial anything.
// Descriptor 9 is a pipe on which the program tells that it waits for a key
// (platform/terminal/key_wait_announcement.h), so a test knows when all it wrote has arrived.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/injection/terminal_emulator.h"

namespace injection {

inline constexpr std::chrono::seconds Patience{20};

struct ProgramOptions {
  std::vector<std::string> command;  // the program and its arguments, run without a shell
  std::string directory;
  std::vector<std::string> environment{};  // "NAME=value", added to or replacing the clean ones
};

struct ExitStatus {
  int code = -1;   // -1 when a signal ended the program
  int signal = 0;
};

class PtyProgram {
 public:
  PtyProgram(const ProgramOptions& options, TerminalEmulator& emulator);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Bytes as a terminal sends them for typed keys.
  void send(std::string_view bytes);
  // Waits until the program waits for a key after the last bytes sent (or since it started),
  // feeding the emulator all it wrote until then. False at the timeout or when it ended first.
  bool waitForKeyWait(std::chrono::milliseconds timeout = Patience);
  // Waits for the program to end, feeding the emulator everything it wrote; nullopt at the
  // timeout, when the program is killed.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = Patience);

 private:
  // Reads what is there from the terminal and the announcements, waiting up to waitMs for some.
  void pump(int waitMs);
  void drainTerminal();
  bool collectExit();

  TerminalEmulator& emulator_;
  int master_ = -1;
  int announcements_ = -1;
  pid_t pid_ = -1;
  std::size_t waitsSeen_ = 0;
  std::size_t waitsBeforeInput_ = 0;
  std::optional<ExitStatus> exit_;
};

}  // namespace injection

// What the signal tests look at around a program in a pane: the signals whose default action ends
// a process, the program's process found below the pane's shell, and a shell line that notes the
// terminal's modes before and after the program and the status the shell saw.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace e2e_signals {

struct EndingSignal {
  std::string name;
  int number = 0;
};

inline void PrintTo(const EndingSignal& s, std::ostream* os) { *os << "SIG" << s.name; }

// SIGTERM, SIGHUP, SIGINT, ..., a real-time signal, and the crash signals sent with kill.
std::vector<EndingSignal> endingSignals();

// The process ids of every process below root whose command name is name, nearest first.
std::vector<int> descendantsNamed(int root, std::string_view name);
// The one process below root named name, once it is there; nullopt at the timeout.
std::optional<int> waitForDescendant(int root, std::string_view name);
// True once no process below root is named name; false at the timeout.
bool waitUntilNoDescendant(int root, std::string_view name);

// "ulimit -c 0; stty -g > .before; LINE; echo $? > ...; stty -g > .after; ..." and the pane kept
// open afterwards, so the screen stays as the program left it. Crash signals dump no core.
std::string recordedLine(const std::string& programLine);

// The files the recorded line writes, in the pane's directory.
class TerminalRecord {
 public:
  explicit TerminalRecord(const e2e::ScratchDirectory& dir) : dir_(dir) {}
  // The status the shell saw once the program has ended, -1 when it does not end in time.
  int waitForStatus() const;
  bool modesAsBefore() const;
  std::string modesBefore() const;
  std::string modesAfter() const;

 private:
  const e2e::ScratchDirectory& dir_;
};

// The alternate screen left, the cursor shown and the mouse reports off, as tmux sees the pane.
std::string screenState(const e2e::TmuxPane& pane);
inline constexpr std::string_view NormalScreenShowingCursor = "alternate=0 cursor=1 mouse=0 sgr=0";

}  // namespace e2e_signals

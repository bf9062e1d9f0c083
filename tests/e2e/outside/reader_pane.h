// What the tests of outside programs share: the reader in a pane whose command interpreter is
// /bin/sh with a prompt of its own, keys sent once the reader waits for them, whole screens
// compared cell by cell, and the state of a child read from the kernel.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace outside_e2e {

using e2e::PaneScreen;
using e2e::TmuxPane;

// The interpreter is named twice so that neither the pane's nor the tester's shell decides it.
inline const std::vector<std::string> InterpreterEnvironment = {"COMSPEC=/bin/sh", "SHELL=/bin/sh",
                                                                "PS1=child$ "};
inline constexpr std::string_view PauseText = "Hit any key to continue -- ";

// The reader drops keys typed while it is busy, so each key waits for its key wait.
[[nodiscard]] inline bool pressWhenWaiting(TmuxPane& pane, const std::vector<std::string>& keys) {
  if (!pane.waitUntilWaitingForKeys("viewer")) return false;
  pane.sendKeys(keys);
  return true;
}

// D, then the command typed at "DOS Command:" and Enter.
[[nodiscard]] inline bool runAtPrompt(TmuxPane& pane, std::string_view command) {
  if (!pressWhenWaiting(pane, {"d"}) || !pane.waitForText("DOS Command:")) return false;
  if (!pane.waitUntilWaitingForKeys("viewer")) return false;
  if (!command.empty()) pane.sendText(command);
  pane.sendKeys({"Enter"});
  return true;
}

// Waits for the pause after a command and answers it with key.
[[nodiscard]] inline bool answerPause(TmuxPane& pane, const std::string& key = "x") {
  return pane.waitForText(PauseText) && pressWhenWaiting(pane, {key});
}

// Where the cursor is and whether it shows.
inline std::string cursorOf(const TmuxPane& pane) {
  return pane.format("#{cursor_x},#{cursor_y},#{cursor_flag}");
}

// The cells in which two screens differ, by text or style; empty when they look alike.
inline std::string differences(const PaneScreen& a, const PaneScreen& b) {
  std::string found;
  for (std::size_t row = 0; row < a.cells.size() && row < b.cells.size(); ++row) {
    for (std::size_t column = 0; column < a.cells[row].size() && column < b.cells[row].size(); ++column) {
      const e2e::Cell& x = a.cells[row][column];
      const e2e::Cell& y = b.cells[row][column];
      if (x.text != y.text || !(x.style == y.style)) {
        found += "(" + std::to_string(row) + "," + std::to_string(column) + ") ";
      }
    }
  }
  return found;
}

// What the kernel tells of a process: its state letter, its process group, and the group that
// has the foreground of its terminal.
struct ProcessState {
  char state = '?';
  int group = -1;
  int terminalGroup = -1;
};

inline std::optional<ProcessState> processState(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // The command name in parentheses may hold spaces; the fields after it do not.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(nameEnd + 1));
  ProcessState s;
  int parent = 0, session = 0, terminal = 0;
  if (!(fields >> s.state >> parent >> s.group >> session >> terminal >> s.terminalGroup)) return std::nullopt;
  return s;
}

// The state letter of a process ('T' stopped, 'S' asleep), '-' when there is none by that id.
inline char stateLetter(int pid) { return processState(pid).value_or(ProcessState{.state = '-'}).state; }

// A child that runs, not stopped, in the foreground of its terminal: a key like Ctrl+C reaches it.
inline bool runsInForeground(int pid) {
  const std::optional<ProcessState> s = processState(pid);
  return s && s->state != 'T' && s->state != 'Z' && s->group == s->terminalGroup;
}

// The command line that notes its shell's process id in `name` and becomes a long sleep, so the
// test can tell when the sleep runs and signal it.
inline std::string notedSleep(std::string_view name) {
  return "echo $$ > " + std::string(name) + "; exec sleep 30";
}

// The process id that notedSleep wrote in dir, once it is there whole; -1 at the timeout.
inline int notedPid(const e2e::ScratchDirectory& dir, std::string_view name) {
  int pid = -1;
  TmuxPane::waitUntil([&] {
    const std::string text = dir.read(name);
    if (!text.ends_with('\n')) return false;
    pid = std::stoi(text);
    return true;
  });
  return pid;
}

}  // namespace outside_e2e

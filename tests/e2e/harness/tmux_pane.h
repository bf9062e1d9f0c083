// One program running in a real terminal: a tmux pane of exactly 80 x 25 on a private tmux server
// (`tmux -L <unique name> -f /dev/null`), so that tests run side by side without meeting.
//
//   e2e::ScratchDirectory dir;
//   e2e::TmuxPane pane({.command = {VIEWER_PATH, "START.TXT"}, .directory = dir.path()});
//   ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
//   pane.sendKeys({"Down", "Down", "Enter"});
//   ASSERT_TRUE(pane.waitFor([](const e2e::PaneScreen& s) { return s.row(0).starts_with("Chapter"); }));
//   EXPECT_EQ(pane.capture().at(3, 10).style.background, 4);
//   pane.sendKeys({"Escape"});  pane.sendText("y");
//   EXPECT_EQ(pane.waitForExit()->code, 0);
//
// The server: escape-time 0, no status line, remain-on-exit on (so the exit status can be read).
// The pane: the given command in the given directory, LANG=C.UTF-8 (LC_ALL and LC_CTYPE removed),
// TERM=tmux-256color unless `term` says otherwise, plus `environment`; descriptor 9 is the pane's
// key-wait pipe, named by PAGEWALK_KEY_WAIT_FD for the command and everything it starts.
// Every wait polls the pane until its condition holds or the timeout (20 s by default) passes and
// returns false then; nothing sleeps a fixed time. A failing tmux command throws runtime_error.
// The destructor kills the server and with it anything still running in the pane.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/harness/key_wait_pipe.h"
#include "tests/e2e/harness/pane_screen.h"

namespace e2e {

inline constexpr std::chrono::milliseconds DefaultTimeout{20000};

struct PaneOptions {
  // The program and its arguments, run without a shell; write {"sh", "-c", "..."} for a shell line.
  std::vector<std::string> command{};
  std::string directory = ".";
  std::string term = "tmux-256color";
  // "NAME=value" sets a variable for the pane, "NAME" alone removes it.
  std::vector<std::string> environment{};
  // Server options set before the command starts, as {name, value}: {"set-clipboard", "on"}.
  std::vector<std::pair<std::string, std::string>> tmuxOptions{};
  int columns = 80;
  int rows = 25;
};

struct ExitStatus {
  int code = -1;   // the exit status, -1 when a signal ended the command
  int signal = 0;  // the signal that ended it, 0 when it exited
};

class TmuxPane {
 public:
  explicit TmuxPane(const PaneOptions& options);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Keys by tmux name, each its own key: "Up", "Down", "Left", "Right", "Home", "End", "PPage",
  // "NPage", "IC", "DC", "F1".."F12", "Enter", "Escape", "Tab", "BSpace", "Space", "C-c", "C-Home",
  // "C-Left", "M-x", or a single character "a". All go to the program in one write.
  void sendKeys(const std::vector<std::string>& names);
  // Text typed as it is (UTF-8), with no key names.
  void sendText(std::string_view text);
  // Raw bytes in one write, as a terminal would send them: sendBytes("\033[1;5D").
  void sendBytes(std::string_view bytes);

  // The pane as it is now. After the command has ended, the screen as the command left it.
  PaneScreen capture() const;

  // Polls until the condition holds; false at the timeout.
  bool waitFor(const std::function<bool(const PaneScreen&)>& condition,
               std::chrono::milliseconds timeout = DefaultTimeout) const;
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = DefaultTimeout) const;
  // Polls any condition (a file appearing, a log line) with the same timeout rule.
  static bool waitUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = DefaultTimeout);
  // Waits for the command to end; nullopt at the timeout.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = DefaultTimeout) const;
  bool exited() const;

  // A tmux format for the pane: "#{alternate_on}", "#{cursor_flag}", "#{cursor_x}", "#{pane_pid}".
  std::string format(std::string_view text) const;
  // The process id of the command.
  int pid() const;
  // Waits until program (the pane's command or one it started) has started to wait for a key since
  // the last keys, text or bytes were sent, or since it started when none were. A program that
  // drops the keys typed while it was busy reads a key sent after this as a fresh one.
  bool waitUntilWaitingForKeys(std::string_view program,
                               std::chrono::milliseconds timeout = DefaultTimeout);
  // Makes the window columns x rows, as a person dragging its edge would.
  void resize(int columns, int rows);
  // Runs any tmux command on this pane's server and returns what it printed.
  std::string tmux(const std::vector<std::string>& arguments) const;

  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  std::optional<ExitStatus> exitStatus() const;
  // Marks the key waits announced so far as older than the input about to be sent.
  void noteInput();

  KeyWaitPipe keyWaits_;
  std::size_t keyWaitsBeforeInput_ = 0;
  std::string socket_;
  std::string socketPath_;
  int columns_;
  int rows_;
};

}  // namespace e2e

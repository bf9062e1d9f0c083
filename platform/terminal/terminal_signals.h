// The signals a full-screen terminal program must answer, while a curses terminal runs:
// - SIGTSTP, SIGCONT, SIGWINCH: recorded for the key loop, which suspends, repaints or resizes;
// - SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS: the terminal settings saved at start
//   and the reset sequences go out at once, then the signal is raised again with its default action;
// - every other signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
//   SIGUSR1, SIGPIPE, SIGALRM, the real-time signals, ...): the handler only records the request;
//   the program then leaves normally, restores the terminal, and calls reraiseEndSignal so that its
//   parent sees the signal.
// Each recorded signal also makes wakeFd readable, so a wait for keys ends at once.
#pragma once

#include <csignal>
#include <string>

namespace platform {

class TerminalSignals {
 public:
  // Saves the settings of the terminal inputFd and the present dispositions, and installs the
  // handlers. Make it before curses starts: curses installs handlers of its own where it finds
  // the default ones, and installHandlers puts ours back over them.
  // One at a time.
  TerminalSignals(int inputFd, int outputFd);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  void installHandlers();
  // What a crash or an exit call writes to outputFd before the saved settings go back: leave the
  // alternate screen, show the cursor, plain attributes.
  void setResetSequence(const std::string& bytes);

  int wakeFd() const;
  // Empties the wake pipe; call before looking at the take* answers.
  void drainWake();
  bool takeSuspend();
  bool takeContinue();
  bool takeResize();

  // Stops the process (or, for a key typed at the terminal, its whole job) with the default
  // action of SIGTSTP; returns once it is continued.
  void stopForJobControl(bool wholeJob);

  // Marks whether the terminal is in program mode, so that a crash or an exit call restores it.
  void setActive(bool active);
};

// True once a signal that asks the program to end has arrived.
bool endSignalReceived();
// The signal that asked for the end, 0 when none.
int endSignal();
// Raises the end signal again with its default action; does nothing when none arrived.
// Call after the terminal has been restored.
void reraiseEndSignal();

}  // namespace platform

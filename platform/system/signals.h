// Every signal handler of our programs, and the state the handlers share. A terminal program makes
// one ProgramSignals and tells it what to put back if the program ends abruptly: the terminal
// modes it saved and the bytes that leave full-screen mode. The signals it answers:
// - SIGTSTP, SIGCONT, SIGWINCH: recorded for the key wait, which suspends, repaints or resizes;
// - SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS: the terminal is restored at once and
//   the signal ends the program as it would have without us;
// - every other signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
//   SIGUSR1, SIGPIPE, SIGALRM, the real-time signals, ...): either recorded, so that the program
//   leaves the usual way, restores the terminal and calls reraiseEndSignal, or answered like a
//   fault, as the program's SignalRules say.
// Each recorded signal also makes wakeFd readable, so a wait for keys ends at once.
// The child-process and printer code change dispositions and masks only through the scoped helpers
// at the end of this file.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/unique_fd.h"

namespace platform {

struct SignalRules {
  // End signals restore the terminal and end the program at once, instead of being recorded for
  // the program to leave by itself. For a program whose files are whole after every write.
  bool endAtOnce = false;
  // A signal the parent told us to ignore (nohup, a background job's SIGINT) stays ignored.
  bool keepInheritedIgnores = false;
};

class ProgramSignals {
 public:
  // Saves the present dispositions and installs the handlers. One at a time.
  explicit ProgramSignals(SignalRules rules);
  ~ProgramSignals();
  ProgramSignals(const ProgramSignals&) = delete;
  ProgramSignals& operator=(const ProgramSignals&) = delete;

  // Puts our handlers back over those that curses may install for itself (it does, where it finds
  // the default ones: on SIGINT, SIGQUIT, SIGTERM, SIGTSTP and SIGWINCH).
  void installHandlers();

  // Saves the modes of fd, when it is a terminal whose modes are not saved yet, for
  // restoreTerminalModes and for an abrupt end. Up to two descriptors.
  void saveTerminalModes(int fd);
  // The modes saved for fd, nullopt when none are.
  std::optional<termios> savedTerminalModes(int fd) const;
  // Puts the saved modes back, the last saved first.
  void restoreTerminalModes(int when) const;
  // What an abrupt end writes to outputFd before the saved modes go back: leave the alternate
  // screen, show the cursor, plain attributes.
  void setResetSequence(int outputFd, const std::string& bytes);
  // Marks whether the terminal is in the program's modes, so that an abrupt end or an exit call
  // restores it.
  void setActive(bool active);

  int wakeFd() const;
  // Empties the wake pipe; call before looking at the take* answers.
  void drainWake();
  bool takeSuspend();
  bool takeContinue();
  bool takeResize();

  // Stops the process (or, for a key typed at the terminal, its whole job) with the default
  // action of SIGTSTP; returns once it is continued.
  void stopForJobControl(bool wholeJob);

 private:
  // The handlers write to a copy of the write end's number, as they cannot reach this object.
  UniqueFd wakeReadEnd_;
  UniqueFd wakeWriteEnd_;
};

// True once a signal that asks the program to end has been recorded.
bool endSignalReceived();
// The signal that asked for the end, 0 when none.
int endSignal();
// Ends the program by the recorded end signal with its default action; does nothing when none was
// recorded. Call after the terminal has been restored.
void reraiseEndSignal();

// For the whole run, a write to a pipe or terminal that has gone away fails with EPIPE instead of
// ending the program.
void ignoreBrokenPipes();

// While alive, SIGCHLD is at its default action: an inherited "ignore" would make the kernel reap
// our children before waitpid sees them, and their status would be lost.
class ChildStatusKept {
 public:
  ChildStatusKept();
  ~ChildStatusKept();
  ChildStatusKept(const ChildStatusKept&) = delete;
  ChildStatusKept& operator=(const ChildStatusKept&) = delete;

 private:
  struct sigaction previous_ {};
};

// While alive, SIGINT and SIGQUIT typed at the terminal are left to the child we wait for, as a
// shell does for a command, and SIGCHLD is kept as ChildStatusKept keeps it. SIGTSTP is ignored
// too, so that Ctrl+Z stops the child and not us; a waiter that sees the child stop follows it with
// stopAsTheChildDid. Where a ProgramSignals records end signals, one that arrives (an interrupt
// too, when a process sent it) ends a blocked wait with EINTR and is passed on to the child, so
// that the program can end as it was asked without waiting for a child that may run for ever.
class InterruptsLeftToChild {
 public:
  InterruptsLeftToChild();
  ~InterruptsLeftToChild();
  InterruptsLeftToChild(const InterruptsLeftToChild&) = delete;
  InterruptsLeftToChild& operator=(const InterruptsLeftToChild&) = delete;

  // The child that end signals are passed on to from now on.
  void passEndSignalsTo(pid_t child);

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
  struct sigaction terminalStop_ {};
  std::vector<std::pair<int, struct sigaction>> restartingEnds_;
  ChildStatusKept childStatusKept_;
};

// Stops this process by the default action of SIGTSTP, so that the shell that started us gets
// the terminal back while the child we wait for is stopped; returns once we are continued. The
// kernel does not stop a process group that no shell could continue: then it returns at once.
void stopAsTheChildDid();

// While alive, SIGPIPE is blocked in this thread, so a pipe whose reader has gone makes our writes
// fail with EPIPE. On the way out the SIGPIPE our own writes raised is dropped; one sent from
// outside is passed on.
class PipeSignalBlocked {
 public:
  PipeSignalBlocked();
  ~PipeSignalBlocked();
  PipeSignalBlocked(const PipeSignalBlocked&) = delete;
  PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
};

}  // namespace platform

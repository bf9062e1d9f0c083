#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

// Signal state: written by handlers or read by them, so it lives outside any object.
volatile std::sig_atomic_t endSignalNumber = 0;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t terminalActive = 0;
int wakeRead = -1;
int wakeWrite = -1;
int savedInputFd = -1;
int resetOutputFd = -1;
termios savedSettings{};
bool haveSavedSettings = false;
std::array<char, 512> resetBytes{};
std::size_t resetLength = 0;
bool exitHookInstalled = false;

// Signals the key loop answers.
constexpr std::array<int, 3> loopSignals = {SIGTSTP, SIGCONT, SIGWINCH};
// Signals that a program or a fault raises at the spot: the terminal is restored at once.
constexpr std::array<int, 7> crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the process asks the program to end: it leaves the
// usual way, restores the terminal, and raises the signal again. The real-time signals are added
// when the handlers are installed, as their numbers are known only then.
constexpr std::array<int, 14> endSignals = {SIGTERM, SIGHUP,    SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE,
                                            SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,  SIGPWR};
// The dispositions found at start, by signal number, put back when the terminal goes.
std::array<struct sigaction, NSIG> previousActions{};

template <typename Visit>
void forEachEndSignal(Visit visit) {
  for (const int signal : endSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

template <typename Visit>
void forEachHandledSignal(Visit visit) {
  for (const int signal : loopSignals) visit(signal);
  for (const int signal : crashSignals) visit(signal);
  forEachEndSignal(visit);
}

void wake() {
  if (wakeWrite < 0) return;
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const auto written = write(wakeWrite, &byte, 1);
  errno = saved;
}

void restoreTerminalNow() {
  if (!terminalActive) return;
  terminalActive = 0;
  std::size_t done = 0;
  while (done < resetLength) {
    const auto written = write(resetOutputFd, resetBytes.data() + done, resetLength - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  if (haveSavedSettings) tcsetattr(savedInputFd, TCSANOW, &savedSettings);
}

void onRecordedSignal(int signal) {
  switch (signal) {
    case SIGTSTP: suspendRequested = 1; break;
    case SIGCONT: continued = 1; break;
    case SIGWINCH: resized = 1; break;
    default:
      if (endSignalNumber == 0) endSignalNumber = signal;
      break;
  }
  wake();
}

// Runs with the default action already back in place (SA_RESETHAND), so raising the signal again
// ends the process the way the signal would have without us.
void onCrashSignal(int signal) {
  restoreTerminalNow();
  raise(signal);
}

void restoreAtExit() { restoreTerminalNow(); }

bool take(volatile std::sig_atomic_t& flag) {
  const bool was = flag != 0;
  flag = 0;
  return was;
}

}  // namespace

TerminalSignals::TerminalSignals(int inputFd, int outputFd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  wakeRead = fds[0];
  wakeWrite = fds[1];
  savedInputFd = inputFd;
  resetOutputFd = outputFd;
  haveSavedSettings = tcgetattr(inputFd, &savedSettings) == 0;
  resetLength = 0;
  endSignalNumber = 0;
  suspendRequested = 0;
  continued = 0;
  resized = 0;
  forEachHandledSignal([](int signal) { sigaction(signal, nullptr, &previousActions[signal]); });
  installHandlers();
  if (!exitHookInstalled) exitHookInstalled = std::atexit(restoreAtExit) == 0;
}

void TerminalSignals::installHandlers() {
  // SA_RESTART keeps the reads and writes of the rest of the program whole; the wait for a key
  // uses poll, which a signal ends anyway.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onRecordedSignal;
  action.sa_flags = SA_RESTART;
  for (const int signal : loopSignals) sigaction(signal, &action, nullptr);
  forEachEndSignal([&action](int signal) { sigaction(signal, &action, nullptr); });
  action.sa_handler = onCrashSignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (const int signal : crashSignals) sigaction(signal, &action, nullptr);
}

void TerminalSignals::setResetSequence(const std::string& bytes) {
  terminalActive = 0;
  resetLength = std::min(bytes.size(), resetBytes.size());
  std::memcpy(resetBytes.data(), bytes.data(), resetLength);
}

TerminalSignals::~TerminalSignals() {
  terminalActive = 0;
  forEachHandledSignal([](int signal) { sigaction(signal, &previousActions[signal], nullptr); });
  close(wakeRead);
  close(wakeWrite);
  wakeRead = -1;
  wakeWrite = -1;
}

int TerminalSignals::wakeFd() const { return wakeRead; }

void TerminalSignals::drainWake() {
  char buffer[64];
  while (read(wakeRead, buffer, sizeof buffer) > 0) {
  }
}

bool TerminalSignals::takeSuspend() { return take(suspendRequested); }
bool TerminalSignals::takeContinue() { return take(continued); }
bool TerminalSignals::takeResize() { return take(resized); }

void TerminalSignals::setActive(bool active) { terminalActive = active ? 1 : 0; }

void TerminalSignals::stopForJobControl(bool wholeJob) {
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  kill(wholeJob ? 0 : getpid(), SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  suspendRequested = 0;
}

bool endSignalReceived() { return endSignalNumber != 0; }

int endSignal() { return endSignalNumber; }

void reraiseEndSignal() {
  const int signal = endSignalNumber;
  if (signal == 0) return;
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

}  // namespace platform

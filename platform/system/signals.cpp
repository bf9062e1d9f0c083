#include "platform/system/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/system/write_all.h"

namespace platform {
namespace {

// Signal state: written by handlers or read by them, so it lives outside any object. What the
// handlers read is written only while restoreArmed is 0 or before they are installed.
volatile std::sig_atomic_t endSignalNumber = 0;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t restoreArmed = 0;
// A copy of the wake pipe's write end, which ProgramSignals owns.
int wakeWrite = -1;

struct SavedModes {
  int fd = -1;
  termios modes{};
};
std::array<SavedModes, 2> savedModes{};
volatile std::sig_atomic_t savedCount = 0;
int resetOutputFd = -1;
std::array<char, 512> resetBytes{};
std::size_t resetLength = 0;

SignalRules rules{};
bool exitHookInstalled = false;
// The foreground child we wait for, to which an end signal is passed on; 0 when none.
volatile std::sig_atomic_t childToPassOn = 0;

// Signals the key wait answers.
constexpr std::array<int, 3> loopSignals = {SIGTSTP, SIGCONT, SIGWINCH};
// Signals that a program or a fault raises at the spot: the terminal is restored at once.
constexpr std::array<int, 7> crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the process. The real-time signals are added when
// the handlers are installed, as their numbers are known only then.
constexpr std::array<int, 14> endSignals = {SIGTERM, SIGHUP,    SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE,
                                            SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,  SIGPWR};
// The signals that curses may take for itself when it starts.
constexpr std::array<int, 5> cursesSignals = {SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH};
// The dispositions found at start, by signal number, put back when the handlers go.
std::array<struct sigaction, NSIG> previousActions{};
std::array<bool, NSIG> installed{};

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

struct sigaction actionOf(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  return action;
}

sigset_t setOf(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  return set;
}

// One write of one byte, not writeAll: when the pipe is full, a wake is waiting already.
void wake() {
  if (wakeWrite < 0) return;
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const auto written = write(wakeWrite, &byte, 1);
  errno = saved;
}

void putSavedModesBack(int when) {
  for (int i = savedCount - 1; i >= 0; --i) tcsetattr(savedModes[i].fd, when, &savedModes[i].modes);
}

void restoreTerminalNow() {
  if (!restoreArmed) return;
  restoreArmed = 0;
  writeAll(resetOutputFd, std::string_view(resetBytes.data(), resetLength));
  putSavedModesBack(TCSANOW);
}

// The one way out for a signal that ends the program now: the terminal back, the default action
// back, and the signal again, so the parent sees the program end by it.
void endNowBy(int signal) {
  restoreTerminalNow();
  const struct sigaction standard = actionOf(SIG_DFL);
  sigaction(signal, &standard, nullptr);
  const sigset_t set = setOf(signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

// A fault the processor made at an instruction, which happens again when the handler returns.
bool isRepeatingFault(int signal, const siginfo_t* info) {
  const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
  return fault && info != nullptr && info->si_code > 0;
}

void onRecordedSignal(int signal) {
  switch (signal) {
    case SIGTSTP: suspendRequested = 1; break;
    case SIGCONT: continued = 1; break;
    case SIGWINCH: resized = 1; break;
    default:
      if (endSignalNumber == 0) endSignalNumber = signal;
      if (childToPassOn > 0) {
        const int saved = errno;
        kill(childToPassOn, signal);
        errno = saved;
      }
      break;
  }
  wake();
}

// While a child runs, an interrupt typed at the terminal is the child's alone; one that a process
// sent to us asks us to end, like any end signal.
void onInterruptWhileChildRuns(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_KERNEL) return;
  onRecordedSignal(signal);
}

// A fault made by the program happens again on return and reaches the disposition found at start
// (the default, or a sanitizer's handler that reports it); any other signal ends the program now.
void onEndingSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (isRepeatingFault(signal, info)) {
    restoreTerminalNow();
    sigaction(signal, &previousActions[signal], nullptr);
  } else {
    endNowBy(signal);
  }
  errno = savedErrno;
}

void restoreAtExit() { restoreTerminalNow(); }

bool wasIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

void install(int signal, const struct sigaction& action) {
  if (rules.keepInheritedIgnores && wasIgnored(previousActions[signal])) return;
  installed[signal] = sigaction(signal, &action, nullptr) == 0;
}

// The first installation of a handler, which keeps what it replaces to put back. Where an inherited
// ignore may have to stay, the disposition is asked first: installing and then undoing it would
// let such a signal end the program in between.
void installFirst(int signal, const struct sigaction& action) {
  if (rules.keepInheritedIgnores) {
    sigaction(signal, nullptr, &previousActions[signal]);
    install(signal, action);
  } else {
    installed[signal] = sigaction(signal, &action, &previousActions[signal]) == 0;
  }
}

// Calls visit (signal, the action that handles it) for every handled signal.
template <typename Visit>
void forEachHandler(Visit visit) {
  // SA_RESTART keeps the reads and writes of the rest of the program whole; the wait for a key
  // uses poll, which a signal ends anyway.
  struct sigaction record = actionOf(onRecordedSignal);
  record.sa_flags = SA_RESTART;
  struct sigaction ending {};
  sigemptyset(&ending.sa_mask);
  ending.sa_sigaction = onEndingSignal;
  ending.sa_flags = SA_SIGINFO | SA_RESTART;
  for (const int signal : loopSignals) visit(signal, record);
  for (const int signal : crashSignals) visit(signal, ending);
  forEachEndSignal([&](int signal) { visit(signal, rules.endAtOnce ? ending : record); });
}

bool isRecorded(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == onRecordedSignal;
}

bool take(volatile std::sig_atomic_t& flag) {
  const bool was = flag != 0;
  flag = 0;
  return was;
}

}  // namespace

ProgramSignals::ProgramSignals(SignalRules signalRules) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  wakeReadEnd_.reset(fds[0]);
  wakeWriteEnd_.reset(fds[1]);
  wakeWrite = fds[1];
  rules = signalRules;
  restoreArmed = 0;
  savedCount = 0;
  resetLength = 0;
  endSignalNumber = 0;
  suspendRequested = 0;
  continued = 0;
  resized = 0;
  forEachHandledSignal([](int signal) { installed[signal] = false; });
  forEachHandler(installFirst);
  if (!exitHookInstalled) exitHookInstalled = std::atexit(restoreAtExit) == 0;
}

void ProgramSignals::installHandlers() {
  forEachHandler([](int signal, const struct sigaction& action) {
    if (std::find(cursesSignals.begin(), cursesSignals.end(), signal) != cursesSignals.end()) install(signal, action);
  });
}

ProgramSignals::~ProgramSignals() {
  restoreArmed = 0;
  forEachHandledSignal([](int signal) {
    if (installed[signal]) sigaction(signal, &previousActions[signal], nullptr);
    installed[signal] = false;
  });
  savedCount = 0;
  // The handlers are gone; the members close the pipe after this.
  wakeWrite = -1;
}

void ProgramSignals::saveTerminalModes(int fd) {
  if (savedCount == static_cast<int>(savedModes.size()) || savedTerminalModes(fd)) return;
  termios modes{};
  if (!isatty(fd) || tcgetattr(fd, &modes) != 0) return;
  restoreArmed = 0;
  savedModes[savedCount] = {fd, modes};
  savedCount = savedCount + 1;
}

std::optional<termios> ProgramSignals::savedTerminalModes(int fd) const {
  for (int i = 0; i < savedCount; ++i) {
    if (savedModes[i].fd == fd) return savedModes[i].modes;
  }
  return std::nullopt;
}

void ProgramSignals::restoreTerminalModes(int when) const { putSavedModesBack(when); }

void ProgramSignals::setResetSequence(int outputFd, const std::string& bytes) {
  restoreArmed = 0;
  resetOutputFd = outputFd;
  resetLength = std::min(bytes.size(), resetBytes.size());
  std::memcpy(resetBytes.data(), bytes.data(), resetLength);
}

void ProgramSignals::setActive(bool active) { restoreArmed = active ? 1 : 0; }

int ProgramSignals::wakeFd() const { return wakeReadEnd_.get(); }

void ProgramSignals::drainWake() {
  char buffer[64];
  while (read(wakeReadEnd_.get(), buffer, sizeof buffer) > 0) {
  }
}

bool ProgramSignals::takeSuspend() { return take(suspendRequested); }
bool ProgramSignals::takeContinue() { return take(continued); }
bool ProgramSignals::takeResize() { return take(resized); }

namespace {

// Sends SIGTSTP to ourselves or our whole process group with its default action in force, and
// puts our own disposition back once we are continued.
void stopByDefaultAction(bool wholeJob) {
  struct sigaction ours {};
  const struct sigaction standard = actionOf(SIG_DFL);
  sigaction(SIGTSTP, &standard, &ours);
  const sigset_t tstp = setOf(SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &tstp, &before);
  kill(wholeJob ? 0 : getpid(), SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace

void ProgramSignals::stopForJobControl(bool wholeJob) {
  stopByDefaultAction(wholeJob);
  suspendRequested = 0;
}

void stopAsTheChildDid() { stopByDefaultAction(false); }

bool endSignalReceived() { return endSignalNumber != 0; }

int endSignal() { return endSignalNumber; }

void reraiseEndSignal() {
  if (endSignalNumber != 0) endNowBy(endSignalNumber);
}

void ignoreBrokenPipes() {
  const struct sigaction ignore = actionOf(SIG_IGN);
  sigaction(SIGPIPE, &ignore, nullptr);
}

ChildStatusKept::ChildStatusKept() {
  const struct sigaction standard = actionOf(SIG_DFL);
  sigaction(SIGCHLD, &standard, &previous_);
}

ChildStatusKept::~ChildStatusKept() { sigaction(SIGCHLD, &previous_, nullptr); }

InterruptsLeftToChild::InterruptsLeftToChild() {
  const struct sigaction ignore = actionOf(SIG_IGN);
  struct sigaction interrupt {};
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_sigaction = onInterruptWhileChildRuns;
  interrupt.sa_flags = SA_SIGINFO;
  // Where the program does not record an interrupt (none is, or the parent made it ignored),
  // every interrupt is left to the child.
  sigaction(SIGINT, nullptr, &interrupt_);
  sigaction(SIGQUIT, nullptr, &quit_);
  sigaction(SIGINT, isRecorded(interrupt_) ? &interrupt : &ignore, nullptr);
  sigaction(SIGQUIT, isRecorded(quit_) ? &interrupt : &ignore, nullptr);
  sigaction(SIGTSTP, &ignore, &terminalStop_);
  // A recorded end signal ends the wait for the child instead of letting it restart.
  forEachEndSignal([this](int signal) {
    if (signal == SIGINT || signal == SIGQUIT) return;
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (!isRecorded(action)) return;
    restartingEnds_.push_back({signal, action});
    action.sa_flags &= ~SA_RESTART;
    sigaction(signal, &action, nullptr);
  });
}

InterruptsLeftToChild::~InterruptsLeftToChild() {
  childToPassOn = 0;
  for (const auto& [signal, action] : restartingEnds_) sigaction(signal, &action, nullptr);
  sigaction(SIGINT, &interrupt_, nullptr);
  sigaction(SIGQUIT, &quit_, nullptr);
  sigaction(SIGTSTP, &terminalStop_, nullptr);
}

void InterruptsLeftToChild::passEndSignalsTo(pid_t child) { childToPassOn = child; }

PipeSignalBlocked::PipeSignalBlocked() : pipeSignal_(setOf(SIGPIPE)) {
  pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
}

PipeSignalBlocked::~PipeSignalBlocked() {
  bool fromOutside = false;
  siginfo_t info{};
  const timespec noWait{};
  while (sigtimedwait(&pipeSignal_, &info, &noWait) > 0) {
    if (info.si_code != SI_USER || info.si_pid != getpid()) fromOutside = true;
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  if (fromOutside) raise(SIGPIPE);
}

}  // namespace platform

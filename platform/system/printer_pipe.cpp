#include "platform/system/printer_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/system/process.h"
#include "platform/system/signals.h"
#include "platform/system/spawn_child.h"
#include "platform/system/unique_fd.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t SaidLimit = 200;
// How often the caller is asked whether to stop while nothing else happens.
constexpr int SliceMs = 20;
// How long a command that has read everything may take to end before it is left to finish.
constexpr auto Linger = std::chrono::seconds(1);
// How long a command may take to end after SIGTERM before SIGKILL.
constexpr auto Grace = std::chrono::milliseconds(300);
// What sh gives for a command it cannot find or cannot run.
constexpr int CommandNotFound = 127;
constexpr int CommandNotRunnable = 126;

// Where the command's output goes: a file deleted already, or nowhere when none can be made.
UniqueFd outputKeeper() {
  if (std::FILE* file = std::tmpfile()) {
    UniqueFd kept(::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0));
    std::fclose(file);
    if (kept.valid()) return kept;
  }
  return UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
}

std::string firstLine(int fd) {
  std::string text(SaidLimit, '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

// Starts `/bin/sh -c line` with input as its standard input and output as its standard output and
// error, as the leader of a process group of its own, so that ending it ends whatever it started.
// 0 when it cannot be started.
pid_t startShell(const std::string& line, int input, int output) {
  const std::optional<pid_t> child = spawnChild({.program = "/bin/sh",
                                                 .argv = {"sh", "-c", line},
                                                 .standardStreams = {input, output, output},
                                                 .ownProcessGroup = true,
                                                 .signalsAtDefault = {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGCHLD},
                                                 .noSignalsBlocked = true});
  return child.value_or(0);
}

// True once child has ended. It stays unreaped, so that its process id, which is also its
// group's, cannot be given to another process while we may still signal the group.
bool hasEnded(pid_t child) {
  siginfo_t info{};
  for (;;) {
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      return info.si_pid == child;
    }
    if (errno != EINTR) return true;  // nothing left to wait for
  }
}

bool endsWithin(pid_t child, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!hasEnded(child)) {
    if (Clock::now() >= deadline) return false;
    ::poll(nullptr, 0, SliceMs / 4);
  }
  return true;
}

// Ends the command and anything it started, and reaps it.
void endCommand(pid_t child) {
  ::kill(-child, SIGTERM);
  ::kill(-child, SIGCONT);  // a stopped command takes its SIGTERM only once it runs
  endsWithin(child, Grace);
  ::kill(-child, SIGKILL);  // what is left of the group, or a command that ignored SIGTERM
  waitForChild(child);
}

// Bytes the command has not read yet from the pipe behind fd.
int unread(int fd) {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

enum class Feeding { Ended, LeftRunning, Stopped };

// Writes bytes to the command's input without ever blocking, asking stopRequested in between.
class Feeder {
 public:
  Feeder(pid_t child, UniqueFd& input, std::string_view bytes) : child_(child), input_(input), bytes_(bytes) {}

  Feeding run(const StopRequest& stopRequested) {
    // A command that stops reading makes our write fail with EPIPE instead of ending the reader.
    const PipeSignalBlocked blocked;
    for (;;) {
      if (stopRequested && stopRequested()) return Feeding::Stopped;
      if (hasEnded(child_)) return Feeding::Ended;
      if (lingerEnd_ && Clock::now() >= *lingerEnd_) return Feeding::LeftRunning;
      step();
    }
  }

 private:
  void step() {
    if (!bytes_.empty()) {
      writeSome();
    } else if (input_.valid()) {
      waitForReading();
    } else {
      ::poll(nullptr, 0, SliceMs);
    }
  }

  // One write(2) of what the pipe takes now, not writeAll: between writes the caller must be
  // asked whether to stop, and the command may have ended.
  void writeSome() {
    const ssize_t n = ::write(input_.get(), bytes_.data(), bytes_.size());
    if (n >= 0) {
      bytes_.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno == EAGAIN) {
      pollfd writable{input_.get(), POLLOUT, 0};
      ::poll(&writable, 1, SliceMs);
    } else if (errno != EINTR) {
      stoppedReading();
    }
  }

  // Everything is in the pipe: the end of the input goes once the command has read it all, and
  // from then on it has only a moment to finish.
  void waitForReading() {
    if (unread(input_.get()) == 0) {
      input_.reset();
      lingerEnd_ = Clock::now() + Linger;
      return;
    }
    pollfd closed{input_.get(), 0, 0};
    if (::poll(&closed, 1, SliceMs) > 0 && (closed.revents & POLLERR) != 0) stoppedReading();
  }

  // The command will not read the rest; its exit status tells whether it printed.
  void stoppedReading() {
    bytes_ = {};
    input_.reset();
  }

  pid_t child_;
  UniqueFd& input_;
  std::string_view bytes_;
  std::optional<Clock::time_point> lingerEnd_;
};

PrintOutcome::Result resultOf(int status) {
  if (status == 0) return PrintOutcome::Result::Printed;
  if (status == CommandNotFound || status == CommandNotRunnable) return PrintOutcome::Result::NotStarted;
  return PrintOutcome::Result::Failed;
}

}  // namespace

std::string printerCommand() {
  const char* named = std::getenv("VIEWER_PRINTER");
  const std::string line = named ? named : "";
  if (line.find_first_not_of(" \t") == std::string::npos) return "lpr";
  return line;
}

PrinterPipe::~PrinterPipe() { reapEnded(); }

std::size_t PrinterPipe::reapEnded() {
  std::erase_if(leftRunning_, [](pid_t child) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    return ended == child || (ended < 0 && errno == ECHILD);
  });
  return leftRunning_.size();
}

PrintOutcome PrinterPipe::print(const std::string& commandLine, std::string_view bytes,
                                const StopRequest& stopRequested) {
  reapEnded();
  const ChildStatusKept childStatusKept;
  PrintOutcome outcome;
  outcome.result = PrintOutcome::Result::NotStarted;
  outcome.command = commandLine;

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return outcome;
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);
  const UniqueFd saidFile = outputKeeper();
  if (!saidFile.valid() || ::fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK) != 0) return outcome;
  const pid_t child = startShell(commandLine, readEnd.get(), saidFile.get());
  if (child == 0) return outcome;
  readEnd.reset();

  switch (Feeder(child, writeEnd, bytes).run(stopRequested)) {
    case Feeding::Stopped:
      endCommand(child);
      outcome.result = PrintOutcome::Result::Stopped;
      return outcome;
    case Feeding::LeftRunning:
      leftRunning_.push_back(child);
      outcome.result = PrintOutcome::Result::Printed;
      return outcome;
    case Feeding::Ended:
      break;
  }
  outcome.status = waitForChild(child);
  outcome.said = firstLine(saidFile.get());
  outcome.result = resultOf(outcome.status);
  return outcome;
}

}  // namespace platform

/*
 * Runs a program on a pseudo-terminal and keeps its screen and its key waits in step. The
 * constructor forks the child with a prepared environment and a pipe; from then on pump() moves
 * terminal output into the emulator and counts the newlines on the pipe, one for each announced
 * wait. send() notes the count before it writes, and waitForKeyWait() waits for the count to pass
 * that mark. Output is read only inside these calls, so a caller has to keep waiting for the
 * screen to advance.
 */
#include "tests/injection/pty_program.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace injection {
namespace {

constexpr int KeyWaitDescriptor = 9;

std::vector<std::string> cleanEnvironment(const ProgramOptions& options) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> environment = {
      std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
      "HOME=" + options.directory,
      "TERM=xterm-256color",
      "LANG=C.UTF-8",
      "COMSPEC=/bin/true",
      "VIEWER_PRINTER=true",
      "VIEWER_COM1=/nonexistent",
      "VIEWER_COM2=/nonexistent",
      "PAGEWALK_KEY_WAIT_FD=" + std::to_string(KeyWaitDescriptor),
  };
  // A sanitized build's settings reach the programs it runs.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  for (const std::string& setting : options.environment) {
    // The name keeps its "=", so that "PATH=" cannot match a longer name beginning with PATH. Each
    // setting must contain one, as an empty name would match every entry.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(setting);
  }
  return environment;
}

[[noreturn]] void runChild(const ProgramOptions& options, const std::vector<std::string>& environment,
                           int announcementWriter) {
  // The copy made by dup2 does not inherit close-on-exec, so descriptor 9 survives execve while
  // the pipe's own ends close. Failures leave through _exit, which skips the exit handlers and
  // buffers inherited from the test.
  if (::dup2(announcementWriter, KeyWaitDescriptor) < 0 || ::chdir(options.directory.c_str()) != 0) {
    ::_exit(126);
  }
  // The pointers refer to the caller's strings, which stay alive until execve. It searches no PATH
  // and runs after the change of directory, so the command has to be a path that holds from there.
  std::vector<char*> argv;
  for (const std::string& a : options.command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

PtyProgram::PtyProgram(const ProgramOptions& options, TerminalEmulator& emulator) : emulator_(emulator) {
  int pipeEnds[2];
  // Non-blocking ends let pump() read until nothing is left without hanging.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2 failed");
  announcements_ = pipeEnds[0];
  const std::vector<std::string> environment = cleanEnvironment(options);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // The size is passed here so that the child finds 25 by 80 from its first moment.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) runChild(options, environment, pipeEnds[1]);
  ::close(pipeEnds[1]);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyProgram::~PtyProgram() {
  // Once exit_ is set the child has been reaped and its number may belong to another process, so
  // it must not be signalled.
  if (!exit_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(master_);
  ::close(announcements_);
}

void PtyProgram::send(std::string_view bytes) {
  // The mark is taken before writing because pump() may count new waits during the loop. With one
  // wait seen so far, the next waitForKeyWait() needs a second.
  waitsBeforeInput_ = waitsSeen_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pump(10);  // the program is behind in reading: take its output so it can go on
    } else if (n < 0 && errno != EINTR) {
      throw std::runtime_error("writing to the terminal failed");
    }
  }
}

void PtyProgram::pump(int waitMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {announcements_, POLLIN, 0}};
  if (::poll(fds, 2, waitMs) <= 0) return;
  drainTerminal();
  char buffer[256];
  for (ssize_t n; (n = ::read(announcements_, buffer, sizeof buffer)) > 0;) {
    waitsSeen_ += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
  }
}

void PtyProgram::drainTerminal() {
  char buffer[4096];
  // The loop ends when nothing is waiting, and also on the error Linux gives once the child's side
  // is closed.
  for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) {
    emulator_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

bool PtyProgram::collectExit() {
  if (exit_) return true;
  int status = 0;
  // A child can be reaped only once, hence the stored result. An exit with code 3 is kept as {3,
  // 0}, an end by SIGKILL as {-1, 9}.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  exit_ = WIFEXITED(status) ? ExitStatus{WEXITSTATUS(status), 0} : ExitStatus{-1, WTERMSIG(status)};
  return true;
}

bool PtyProgram::waitForKeyWait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pump(50);
    // Whatever the program wrote before it announced the wait is in the terminal by now.
    if (waitsSeen_ > waitsBeforeInput_) {
      // pump() reads the terminal before the pipe, so output may have arrived between the two
      // reads; this second pass picks it up.
      drainTerminal();
      return true;
    }
    // This comes after the count is checked, so a wait announced just before the program ended
    // still succeeds.
    if (collectExit()) return false;
  }
  return false;
}

std::optional<ExitStatus> PtyProgram::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!collectExit()) {
    // The program is still running at this point; the destructor ends it.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    pump(50);
  }
  // Takes in what was written between the last pump() and the exit.
  drainTerminal();
  return exit_;
}

}  // namespace injection

#include "platform/system/process.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/system/program_search.h"
#include "platform/system/signals.h"
#include "platform/system/spawn_child.h"

namespace platform {
namespace {

// While alive, remembers which process group has the terminal on standard input, and gives it
// back to that group on the way out if a child took it (an interactive shell killed before it
// could hand it back): else our next read of the terminal would stop us.
class ForegroundKept {
 public:
  ForegroundKept() : foreground_(::isatty(STDIN_FILENO) ? ::tcgetpgrp(STDIN_FILENO) : -1) {}
  ~ForegroundKept() {
    if (foreground_ < 0 || foreground_ != ::getpgrp() || ::tcgetpgrp(STDIN_FILENO) == foreground_) return;
    // A background process that sets the foreground group gets SIGTTOU unless it blocks it.
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
    ::tcsetpgrp(STDIN_FILENO, foreground_);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ForegroundKept(const ForegroundKept&) = delete;
  ForegroundKept& operator=(const ForegroundKept&) = delete;

 private:
  pid_t foreground_;
};

// Waits for a child that shares our terminal. When it is stopped (Ctrl+Z reached it, and not us),
// we stop too, so that the shell that started us gets the terminal; once continued, so is the
// child, and the wait goes on.
int waitForForegroundChild(pid_t child, InterruptsLeftToChild& interrupts) {
  interrupts.passEndSignalsTo(child);
  int status = 0;
  for (;;) {
    // An end signal that came before the child was known to the handlers is passed on here.
    if (endSignalReceived()) {
      ::kill(child, endSignal());
      return 128 + endSignal();
    }
    const pid_t ended = ::waitpid(child, &status, WUNTRACED);
    if (ended == child && WIFSTOPPED(status)) {
      stopAsTheChildDid();
      ::kill(child, SIGCONT);
      continue;
    }
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return 255;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

CommandRun spawnAndWait(const DirectoryHandle* directory, const std::string& path,
                        const std::vector<std::string>& argv) {
  const ForegroundKept foregroundKept;
  InterruptsLeftToChild interruptsLeftToChild;
  // SIGINT, SIGQUIT and SIGTSTP are ignored here while the child runs; it gets them at their
  // defaults, and SIGCHLD too, in case we inherited an ignore of it. Our signal mask is its own.
  CommandRun run;
  const std::optional<pid_t> child = spawnChild({.program = path,
                                                 .argv = argv,
                                                 .directory = directory,
                                                 .signalsAtDefault = {SIGINT, SIGQUIT, SIGTSTP, SIGCHLD}},
                                                run.startError);
  if (child) run.status = waitForForegroundChild(*child, interruptsLeftToChild);
  return run;
}

std::optional<std::string> interpreterPath(const std::string& interpreter) {
  if (interpreter.find('/') != std::string::npos) return interpreter;
  const char* pathVar = std::getenv("PATH");
  return findOnPath(interpreter, pathVar ? pathVar : "", "");
}

}  // namespace

int waitForChild(int child) {
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(child, &status, 0);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return 255;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

int runProgram(const std::string& path, const std::vector<std::string>& argv) {
  return spawnAndWait(nullptr, path, argv).status;
}

int runProgram(const DirectoryHandle& directory, const std::string& path,
               const std::vector<std::string>& argv) {
  return spawnAndWait(&directory, path, argv).status;
}

int runCommandLine(const std::string& interpreter, const std::string& line) {
  const std::optional<std::string> path = interpreterPath(interpreter);
  if (!path) return CouldNotStart;
  return runProgram(*path, {interpreter, "-c", line});
}

int runCommandLine(const DirectoryHandle& directory, const std::string& interpreter,
                   const std::string& line) {
  return runInterpreter(directory, interpreter, line).status;
}

CommandRun runInterpreter(const DirectoryHandle& directory, const std::string& interpreter,
                          const std::string& line) {
  const std::optional<std::string> path = interpreterPath(interpreter);
  if (!path) return {.status = CouldNotStart, .startError = ENOENT};
  return spawnAndWait(&directory, *path, {interpreter, "-c", line});
}

std::string HostCommandRunner::interpreter() { return commandInterpreter(); }

CommandRun HostCommandRunner::run(const DirectoryHandle& directory, const std::string& interpreter,
                                  const std::string& line) {
  return runInterpreter(directory, interpreter, line);
}

}  // namespace platform

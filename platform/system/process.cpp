#include "platform/system/process.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/system/program_search.h"
#include "platform/system/signals.h"
#include "platform/system/spawn_child.h"

namespace platform {
namespace {

int spawnAndWait(const DirectoryHandle* directory, const std::string& path,
                 const std::vector<std::string>& argv) {
  const InterruptsLeftToChild interruptsLeftToChild;
  // SIGINT and SIGQUIT are ignored here while the child runs; it gets them at their defaults,
  // and SIGCHLD too, in case we inherited an ignore of it. Our signal mask is its own.
  const std::optional<pid_t> child = spawnChild({.program = path,
                                                 .argv = argv,
                                                 .directory = directory,
                                                 .signalsAtDefault = {SIGINT, SIGQUIT, SIGCHLD}});
  if (!child) return CouldNotStart;
  return waitForChild(*child);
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
  return spawnAndWait(nullptr, path, argv);
}

int runProgram(const DirectoryHandle& directory, const std::string& path,
               const std::vector<std::string>& argv) {
  return spawnAndWait(&directory, path, argv);
}

int runCommandLine(const std::string& interpreter, const std::string& line) {
  const std::optional<std::string> path = interpreterPath(interpreter);
  if (!path) return CouldNotStart;
  return runProgram(*path, {interpreter, "-c", line});
}

int runCommandLine(const DirectoryHandle& directory, const std::string& interpreter,
                   const std::string& line) {
  const std::optional<std::string> path = interpreterPath(interpreter);
  if (!path) return CouldNotStart;
  return runProgram(directory, *path, {interpreter, "-c", line});
}

}  // namespace platform

#include "platform/system/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/system/program_search.h"
#include "platform/system/signals.h"

extern char** environ;

namespace platform {
namespace {

// The child starts with SIGINT and SIGQUIT at their defaults and with the caller's signal mask.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGCHLD);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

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
  if (path.empty()) return CouldNotStart;
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  if (arguments.empty()) arguments.push_back(const_cast<char*>(path.c_str()));
  arguments.push_back(nullptr);

  const InterruptsLeftToChild interruptsLeftToChild;
  const SpawnAttributes attributes;
  pid_t child = 0;
  // posix_spawn reports a failed exec as its own result, so "could not start" is told apart from
  // a program that started and failed.
  if (::posix_spawn(&child, path.c_str(), nullptr, attributes.get(), arguments.data(), environ) != 0) {
    return CouldNotStart;
  }
  return waitForChild(child);
}

int runCommandLine(const std::string& interpreter, const std::string& line) {
  std::optional<std::string> path;
  if (interpreter.find('/') != std::string::npos) {
    path = interpreter;
  } else {
    const char* pathVar = std::getenv("PATH");
    path = findOnPath(interpreter, pathVar ? pathVar : "", "");
  }
  if (!path) return CouldNotStart;
  return runProgram(*path, {interpreter, "-c", line});
}

}  // namespace platform

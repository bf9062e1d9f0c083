#include "platform/system/spawn_child.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>

extern char** environ;

namespace platform {
namespace {

// The attributes and file actions of one start. The set-up calls report failures as their
// result; each is kept, so that a child is never started with part of what was asked left out.
class SpawnSetUp {
 public:
  explicit SpawnSetUp(const SpawnRequest& request) {
    ::posix_spawnattr_init(&attributes_);
    ::posix_spawn_file_actions_init(&actions_);
    setSignals(request);
    if (request.ownProcessGroup) {
      keep(::posix_spawnattr_setpgroup(&attributes_, 0));
      flags_ |= POSIX_SPAWN_SETPGROUP;
    }
    keep(::posix_spawnattr_setflags(&attributes_, flags_));
    for (int target = 0; target < static_cast<int>(request.standardStreams.size()); ++target) {
      const int source = request.standardStreams[target];
      if (source >= 0) keep(::posix_spawn_file_actions_adddup2(&actions_, source, target));
    }
    // A handle that holds no directory fails here, rather than leaving the child where we stand.
    if (request.directory) keep(::posix_spawn_file_actions_addfchdir_np(&actions_, request.directory->descriptor()));
  }
  ~SpawnSetUp() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetUp(const SpawnSetUp&) = delete;
  SpawnSetUp& operator=(const SpawnSetUp&) = delete;

  bool complete() const { return error_ == 0; }
  // The error number of the first set-up call that failed.
  int error() const { return error_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  void setSignals(const SpawnRequest& request) {
    if (!request.signalsAtDefault.empty()) {
      sigset_t defaults;
      sigemptyset(&defaults);
      for (const int signal : request.signalsAtDefault) sigaddset(&defaults, signal);
      keep(::posix_spawnattr_setsigdefault(&attributes_, &defaults));
      flags_ |= POSIX_SPAWN_SETSIGDEF;
    }
    if (request.noSignalsBlocked) {
      sigset_t none;
      sigemptyset(&none);
      keep(::posix_spawnattr_setsigmask(&attributes_, &none));
      flags_ |= POSIX_SPAWN_SETSIGMASK;
    }
  }
  void keep(int result) {
    if (error_ == 0) error_ = result;
  }

  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
  short flags_ = 0;
  int error_ = 0;
};

// posix_spawn takes char* const[]; it does not change the strings.
std::vector<char*> argumentPointers(const SpawnRequest& request) {
  std::vector<char*> arguments;
  arguments.reserve(request.argv.size() + 2);
  for (const std::string& argument : request.argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  if (arguments.empty()) arguments.push_back(const_cast<char*>(request.program.c_str()));
  arguments.push_back(nullptr);
  return arguments;
}

}  // namespace

std::optional<pid_t> spawnChild(const SpawnRequest& request) {
  int startError = 0;
  return spawnChild(request, startError);
}

std::optional<pid_t> spawnChild(const SpawnRequest& request, int& startError) {
  startError = 0;
  if (request.program.empty()) {
    startError = ENOENT;
    return std::nullopt;
  }
  const SpawnSetUp setUp(request);
  if (!setUp.complete()) {
    startError = setUp.error();
    return std::nullopt;
  }
  std::vector<char*> arguments = argumentPointers(request);
  pid_t child = 0;
  // posix_spawn reports a failed exec, and a directory it could not enter, as its own result, so
  // "could not start" is told apart from a program that started and failed.
  startError = ::posix_spawn(&child, request.program.c_str(), setUp.actions(), setUp.attributes(),
                             arguments.data(), environ);
  if (startError != 0) return std::nullopt;
  return child;
}

}  // namespace platform

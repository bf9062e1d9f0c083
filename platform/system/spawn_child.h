// Starting a child process: the one place where the attributes and file actions of posix_spawn
// are set up, for the programs the reader runs and for the printer command alike.
#pragma once

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/directory_handle.h"

namespace platform {

struct SpawnRequest {
  // The program's path; it is not looked for on PATH.
  std::string program{};
  // The arguments, argv[0] included; none gives the program's path as argv[0].
  std::vector<std::string> argv{};
  // Where the child starts; where we stand when none is given. The child does not inherit the
  // descriptor.
  const DirectoryHandle* directory = nullptr;
  // The descriptors that become the child's standard input, output and error; -1 leaves ours.
  std::array<int, 3> standardStreams = {-1, -1, -1};
  // The child leads a process group of its own, so that a signal to the group reaches whatever
  // it starts and nothing of ours.
  bool ownProcessGroup = false;
  // Signals the child starts with at their default action, whatever we do with them here (an
  // ignore would otherwise be inherited).
  std::vector<int> signalsAtDefault{};
  // The child starts with no signal blocked, instead of with the caller's mask.
  bool noSignalsBlocked = false;
};

// Starts the child and returns its process id, or nullopt when it could not be started: the
// program cannot be run, the directory cannot be entered (or none is held), or the set-up failed.
// A program that started and then failed has a process id like any other: its exit status tells.
std::optional<pid_t> spawnChild(const SpawnRequest& request);
// The same, with the error number of a failed start in startError (0 when it started).
std::optional<pid_t> spawnChild(const SpawnRequest& request, int& startError);

}  // namespace platform

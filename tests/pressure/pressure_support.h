// What the pressure tests share: a fault that fails the n-th step of writing, a reader run with
// the real user-file hooks, the temporary files left in a directory, and a private mount of a
// small or read-only file system in a child process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/file_fault.h"
#include "platform/terminal/memory_terminal.h"
#include "viewer/core/viewer.h"

namespace pressure {

// Fails the step asked at index failAt (counted from 0 over every write the fault is given to);
// reached() tells whether that many steps were asked at all.
class NthStep {
 public:
  explicit NthStep(int failAt) : state_(std::make_shared<State>(State{failAt, 0})) {}
  platform::FileFault fault() const {
    return [state = state_](platform::FileStep) { return state->asked++ == state->failAt; };
  }
  bool reached() const { return state_->asked > state_->failAt; }

 private:
  struct State {
    int failAt;
    int asked;
  };
  std::shared_ptr<State> state_;
};

// One run of the reader on START.TXT in directory, its writes given fault.
class ReaderRun {
 public:
  ReaderRun(std::string directory, platform::FileFault fault);
  // Presses the keys; when leave, the exit question is answered afterwards, which writes CONFIG.ND.
  void run(std::string_view keys, bool leave);
  // The message boxes shown, each once, in order.
  std::vector<std::string> messages() const;

 private:
  std::string directory_;
  platform::MemoryTerminal terminal_;
  viewer::Viewer viewer_{terminal_};
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);
// The names in directory of temporary files that a replace makes beside its target.
std::vector<std::string> temporaryFiles(const std::string& directory);

enum class Disk {
  Full,      // a 64 KB tmpfs, filled up after prepare
  ReadOnly,  // a tmpfs remounted read-only after prepare
};

// The outcome of work done on a private disk in a child process.
struct DiskOutcome {
  bool mounted = false;  // false: this system allows no private mount, and nothing was run
  std::string report;    // what body returned: "" when everything held
};

// Forks a child that mounts a disk of the kind asked at directory in a private mount namespace,
// runs prepare in it, fills it or makes it read-only, and runs body there.
DiskOutcome onPrivateDisk(const std::string& directory, Disk disk, const std::function<void()>& prepare,
                          const std::function<std::string()>& body);

}  // namespace pressure

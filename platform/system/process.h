// Starting another program on the terminal and waiting for it to end. The child gets our standard
// input, output and error and our environment; descriptors opened close-on-exec stay behind. It
// shares our process group, so Ctrl+C and Ctrl+Z typed at the terminal reach it; we ignore them
// meanwhile, and follow a child that Ctrl+Z stopped, so that the user's shell gets the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/directory_handle.h"

namespace platform {

// What runProgram and runCommandLine give when the program could not be started at all.
inline constexpr int CouldNotStart = -1;

// Runs the program at path (no search) with argv, argv[0] included, and waits for it. While it
// runs, SIGINT and SIGQUIT are ignored here and left to the child, as a shell does for a command
// it waits for, so a Ctrl+C meant for the child does not end the caller. Returns the child's exit
// status, 128 + the signal number when a signal ended it, 255 when its end could not be learnt, or
// CouldNotStart.
int runProgram(const std::string& path, const std::vector<std::string>& argv);
// The same with the child started in directory, which it does not inherit as a descriptor.
int runProgram(const DirectoryHandle& directory, const std::string& path,
               const std::vector<std::string>& argv);

// Waits for a child process to end: its exit status, 128 + the signal number when a signal ended
// it, 255 when its end could not be learnt.
int waitForChild(int pid);

// Runs line as `interpreter -c line` and waits for it. An interpreter named without a "/" is
// looked for on $PATH but never in the current directory.
int runCommandLine(const std::string& interpreter, const std::string& line);
int runCommandLine(const DirectoryHandle& directory, const std::string& interpreter,
                   const std::string& line);

// How a command line ran: its status as runProgram gives it, or CouldNotStart with the error
// number of the failed start.
struct CommandRun {
  int status = CouldNotStart;
  int startError = 0;
};

// runCommandLine in directory, telling why the interpreter could not be started: ENOENT when it
// is not found.
CommandRun runInterpreter(const DirectoryHandle& directory, const std::string& interpreter,
                          const std::string& line);

// The seam for the reader's outside programs, so that a test can record the runs instead.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // The command interpreter, as platform::commandInterpreter chooses it.
  virtual std::string interpreter() = 0;
  virtual CommandRun run(const DirectoryHandle& directory, const std::string& interpreter,
                         const std::string& line) = 0;
};

// The interpreter of $COMSPEC and $SHELL, and real processes.
class HostCommandRunner final : public CommandRunner {
 public:
  std::string interpreter() override;
  CommandRun run(const DirectoryHandle& directory, const std::string& interpreter,
                 const std::string& line) override;
};

// The seam for code that starts programs, so that a test can record the tries instead.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  virtual int runProgram(const std::string& path, const std::vector<std::string>& argv) = 0;
  virtual int runCommandLine(const std::string& interpreter, const std::string& line) = 0;
};

// Starts real processes.
class HostProcessRunner final : public ProcessRunner {
 public:
  int runProgram(const std::string& path, const std::vector<std::string>& argv) override {
    return platform::runProgram(path, argv);
  }
  int runCommandLine(const std::string& interpreter, const std::string& line) override {
    return platform::runCommandLine(interpreter, line);
  }
};

}  // namespace platform

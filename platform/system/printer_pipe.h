// The printer of a system without a DOS printer device: the print stream is piped into the command
// line named by $VIEWER_PRINTER (default lpr), run as `/bin/sh -c LINE` the way git runs $EDITOR,
// so that quoting works as in a shell and nothing of the document is on the command line.
// The stream is fed without blocking, and the caller is asked all the while whether to stop, so a
// command that stalls never holds the reader. What the command says on its standard output and
// error is kept, not shown, so that it cannot write over the reader's screen.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PrintOutcome {
  enum class Result { Printed, NotStarted, Failed, Stopped };
  Result result = Result::Printed;
  // The command line, as named.
  std::string command;
  // The exit status of a command that failed (128 + the signal number when a signal ended it).
  int status = 0;
  // The first line the command wrote, if it wrote any.
  std::string said;
};

// $VIEWER_PRINTER, or "lpr" when it is unset or blank.
std::string printerCommand();

// Asked every few hundredths of a second while a print runs; true stops it.
using StopRequest = std::function<bool()>;

// Runs print commands and keeps the ones left running after they had read everything, so that
// they are reaped once they end instead of staying zombies.
class PrinterPipe {
 public:
  PrinterPipe() = default;
  // Reaps the commands left running that have ended; the others outlive the reader.
  ~PrinterPipe();
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;

  // Starts commandLine in a process group of its own, with bytes on its standard input. Returns
  // when the command has ended; or, as Printed, about a second after it has read everything while
  // it is still running (it is then left to finish); or, as Stopped, when stopRequested says so:
  // the command's group is then ended (SIGTERM, SIGKILL after a moment) and reaped.
  PrintOutcome print(const std::string& commandLine, std::string_view bytes, const StopRequest& stopRequested);

  // Reaps the commands left running that have ended since; how many still run.
  std::size_t reapEnded();

 private:
  std::vector<pid_t> leftRunning_;
};

}  // namespace platform

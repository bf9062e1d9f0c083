// The printer of a system without a DOS printer device: the print stream is piped into a command,
// the one named by $VIEWER_PRINTER (default lpr). What the command says on its standard output and
// error is kept, not shown, so that it cannot write over the reader's screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PrintOutcome {
  enum class Result { Printed, NotStarted, Failed };
  Result result = Result::Printed;
  // The command's first word, as named.
  std::string command;
  // The exit status of a command that failed (128 + the signal number when a signal ended it).
  int status = 0;
  // The first line the command wrote, if it wrote any.
  std::string said;
};

// $VIEWER_PRINTER split into words at spaces and tabs; {"lpr"} when it is unset or blank.
std::vector<std::string> printerCommand();
std::vector<std::string> commandWords(std::string_view line);

// Starts command (its first word looked for on $PATH unless it holds a "/", never in the current
// directory), writes bytes to its standard input and waits for it to end.
PrintOutcome pipeToCommand(const std::vector<std::string>& command, std::string_view bytes);

}  // namespace platform

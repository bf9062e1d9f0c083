// Runs a program to its end and collects what it printed; no shell is involved.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct ProcessResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;
  std::string errors;
};

// Looks the program up in PATH. environment holds every variable of the child, as "NAME=value".
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment);

// This process's environment without the variables named, plus the ones given.
std::vector<std::string> environmentWith(const std::vector<std::string>& removed,
                                         const std::vector<std::string>& added);

}  // namespace e2e

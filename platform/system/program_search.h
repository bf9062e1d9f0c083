// Finding a program the way a shell does, and choosing the command interpreter that runs command
// lines. Nothing here starts a program; process.h does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The directories of a PATH value in order, split at ":". An empty entry stands for the current
// directory, as POSIX says, and is given as ".". An empty value lists nothing.
std::vector<std::string> pathEntries(std::string_view pathVar);

// directory and name joined by one "/"; "." and "" give "./name".
std::string joinDirectory(std::string_view directory, std::string_view name);

// Where a program called name is looked for, in order: name in each directory of pathVar. Relative
// entries ("" and "." included) are taken relative to currentDir; when currentDir is empty they are
// left out, so the current directory is never searched. A name holding a "/" is not searched for:
// it is the only candidate.
std::vector<std::string> searchCandidates(std::string_view name, std::string_view pathVar,
                                          std::string_view currentDir);

// True when path is a regular file that this process may execute.
bool isExecutableFile(const std::string& path);

// The first of searchCandidates that is an executable file.
std::optional<std::string> findOnPath(std::string_view name, std::string_view pathVar,
                                      std::string_view currentDir);

// The command interpreter: comspec when it is not empty, else shell when it is not empty, else
// /bin/sh. It is run as `interpreter -c line`.
std::string chooseCommandInterpreter(std::string_view comspec, std::string_view shell);

// chooseCommandInterpreter with $COMSPEC and $SHELL.
std::string commandInterpreter();

}  // namespace platform

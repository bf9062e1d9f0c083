/*
 * Builds the full list of paths a program name could mean, then tests them in order, so the
 * earliest matching directory wins. Splitting and joining work on text alone; only the final test
 * touches the file system. The interpreter choice is separate: it takes a name from the
 * environment without checking that it exists.
 */
#include "platform/system/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::vector<std::string> pathEntries(std::string_view pathVar) {
  std::vector<std::string> entries;
  if (pathVar.empty()) return entries;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = pathVar.find(':', start);
    const std::string_view entry =
        pathVar.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    // Added before the end test, so a trailing colon counts: "/bin:" gives "/bin" and ".".
    entries.emplace_back(entry.empty() ? std::string_view(".") : entry);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return entries;
}

std::string joinDirectory(std::string_view directory, std::string_view name) {
  std::string path(directory.empty() ? std::string_view(".") : directory);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::vector<std::string> searchCandidates(std::string_view name, std::string_view pathVar,
                                          std::string_view currentDir) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) return {std::string(name)};
  std::vector<std::string> candidates;
  for (const std::string& entry : pathEntries(pathVar)) {
    if (entry.front() == '/') {
      candidates.push_back(joinDirectory(entry, name));
    } else if (!currentDir.empty()) {
      // With currentDir "/work", entry "bin" gives "/work/bin"; "." gives "/work/", whose slash
      // the next join reuses.
      const std::string directory =
          currentDir == "." ? entry : joinDirectory(currentDir, entry == "." ? "" : entry);
      candidates.push_back(joinDirectory(directory, name));
    }
  }
  return candidates;
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  // Directories can pass X_OK too, as search permission, hence the regular file test; stat follows
  // symbolic links.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findOnPath(std::string_view name, std::string_view pathVar,
                                      std::string_view currentDir) {
  for (std::string& candidate : searchCandidates(name, pathVar, currentDir)) {
    if (isExecutableFile(candidate)) return std::move(candidate);
  }
  return std::nullopt;
}

std::string chooseCommandInterpreter(std::string_view comspec, std::string_view shell) {
  if (!comspec.empty()) return std::string(comspec);
  if (!shell.empty()) return std::string(shell);
  return "/bin/sh";
}

std::string commandInterpreter() {
  const char* comspec = std::getenv("COMSPEC");
  const char* shell = std::getenv("SHELL");
  // An unset variable is a null pointer, which a string_view must not be built from, so it counts
  // as empty.
  return chooseCommandInterpreter(comspec ? comspec : "", shell ? shell : "");
}

}  // namespace platform

// The reader against very large documents, one child process a case: the time to the first page,
// the time the slowest key waits after it (End, PgUp, a search that finds nothing), and the peak
// memory beside the file's size. The documents are made in a scratch directory and removed;
// a case the disk or the memory has no room for is left out with a note.
//   bench_resources [DIRECTORY]   (default: $TMPDIR or /tmp)
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/system/memory_info.h"
#include "platform/terminal/memory_terminal.h"
#include "tests/support/large_files.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::Megabyte;
using testing_support::peakResidentBytes;
using testing_support::writeRepeated;
using testing_support::writeSparse;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Case {
  const char* name;
  std::int64_t bytes;
  bool sparse;
  std::function<void(const std::string&)> make;
};

// Runs in the child: loads, then presses each key and keeps the longest wait.
void measure(const std::string& directory, const Case& c) {
  platform::MemoryTerminal terminal;
  viewer::Viewer reader(terminal);
  const auto start = Clock::now();
  try {
    viewer::startUp(reader, "DOC.TXT", directory);
  } catch (const viewer::ProgramExit&) {
    std::printf("%-30s refused: %s\n", c.name, terminal.rowText(12).c_str());
    return;
  }
  reader.screen().refreshAll();
  const double firstPage = secondsSince(start);
  double slowest = 0;
  const char* slowestKey = "";
  const struct {
    const char* label;
    const char* keys;
  } presses[] = {{"End", "End"}, {"PgUp", "PgUp"}, {"Home", "Home"}, {"F missing", "f"}, {"B missing", "b"}};
  for (const auto& press : presses) {
    terminal.pressKeys(press.keys);
    if (press.keys[0] == 'f' || press.keys[0] == 'b') {
      terminal.typeText("zq#missing");
      terminal.pressKeys("Enter");
    }
    const auto pressed = Clock::now();
    while (terminal.keysLeft() > 0) viewer::dispatchKey(reader, reader.keyboard().waitKey());
    if (const double waited = secondsSince(pressed); waited > slowest) {
      slowest = waited;
      slowestKey = press.label;
    }
  }
  const double peak = static_cast<double>(peakResidentBytes());
  std::printf("%-30s %9.0f MB %10.3f s %10.3f s %-10s %9.0f MB %6.2f\n", c.name,
              static_cast<double>(c.bytes) / Megabyte, firstPage, slowest, slowestKey, peak / Megabyte,
              peak / static_cast<double>(c.bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = argc > 1 ? argv[1] : tmp ? tmp : "/tmp";
  std::string pattern = base + "/pagewalk-bench-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror(pattern.c_str());
    return 1;
  }
  const std::string directory = pattern;
  const Case cases[] = {
      {"50 million empty lines", 50'000'000, false,
       [](const std::string& path) { writeRepeated(path, "\n", 50'000'000); }},
      {"50 million empty DOS lines", 100'000'000, false,
       [](const std::string& path) { writeRepeated(path, "\r\n", 50'000'000); }},
      {"one line of 200 MB", 200 * Megabyte, false,
       [](const std::string& path) { writeRepeated(path, "word ", 40 * Megabyte); }},
      {"sparse file of 4 GB", 4096 * Megabyte, true,
       [](const std::string& path) { writeSparse(path, 4096 * Megabyte); }},
  };
  std::printf("%-30s %12s %12s %12s %-10s %12s %6s\n", "document", "size", "first page", "slowest key", "(key)",
              "peak memory", "/size");
  for (const Case& c : cases) {
    const auto space = std::filesystem::space(directory);
    const auto memory = platform::availableMemoryBytes();
    if (!c.sparse && static_cast<std::int64_t>(space.available) < 2 * c.bytes) {
      std::printf("%-30s left out: too little free disk\n", c.name);
      continue;
    }
    if (!memory || *memory < 2 * c.bytes) {
      std::printf("%-30s left out: too little free memory\n", c.name);
      continue;
    }
    const std::string path = directory + "/DOC.TXT";
    c.make(path);
    std::fflush(stdout);
    if (const pid_t child = ::fork(); child == 0) {
      measure(directory, c);
      std::fflush(stdout);
      ::_exit(0);
    } else if (child > 0) {
      ::waitpid(child, nullptr, 0);
    }
    std::filesystem::remove(path);
  }
  std::filesystem::remove_all(directory);
  return 0;
}

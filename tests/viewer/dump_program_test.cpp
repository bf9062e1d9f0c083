// viewer --dump as a script runs it: standard output a pipe, no TERM, no terminal at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs the reader in directory with words (already shell-quoted) and no terminal: standard input
// from /dev/null, standard error merged into what is read.
ProgramRun runViewer(const std::string& directory, const std::string& words) {
  const std::string command = "cd '" + directory + "' && env -u TERM COMSPEC=/bin/true VIEWER_PRINTER=true "
                              "VIEWER_COM1=/nonexistent '" VIEWER_PROGRAM "' " + words + " </dev/null 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(DumpProgram, WritesTheLinesToAPipeWithoutATerminal) {
  testing_support::ScratchDirectory dir;
  dir.write("START.TXT", "caf\x82\t<NEXT.TXT>\r\n");
  const ProgramRun run = runViewer(dir.path(), "--dump --links");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "caf\xC3\xA9    [1]<NEXT.TXT>\n\nReferences\n\n   1. NEXT.TXT\n");
  // The reader itself refuses to start here; the dump needed no terminal.
  EXPECT_EQ(runViewer(dir.path(), "START.TXT").status, 1);
}

TEST(DumpProgram, TakesTheDelimitersOfTheConfigurationFile) {
  testing_support::ScratchDirectory dir;
  dir.write("START.TXT", "[A.TXT] <B.TXT>\n");
  std::string config;
  // Lines 7 and 8 hold the delimiters; a file that stops there changes nothing else.
  for (int line = 1; line <= 8; ++line) {
    const std::string value = line == 7 ? "[" : line == 8 ? "]" : "";
    config += std::string(40, '.') + value + "\r\n";
  }
  dir.write("CONFIG.ND", config);
  const ProgramRun run = runViewer(dir.path(), "--dump --links");
  EXPECT_NE(run.out.find("[1][A.TXT] <B.TXT>\n"), std::string::npos) << run.out;
}

TEST(DumpProgram, FailuresAreToldOnStandardError) {
  testing_support::ScratchDirectory dir;
  const ProgramRun missing = runViewer(dir.path(), "--dump MISSING.TXT");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "viewer: MISSING.TXT: file not found\n");
  const ProgramRun linksAlone = runViewer(dir.path(), "--links START.TXT");
  EXPECT_EQ(linksAlone.status, 2);
  EXPECT_EQ(linksAlone.out.substr(0, 40), "viewer: option '--links' needs '--dump'\n");
}

}  // namespace

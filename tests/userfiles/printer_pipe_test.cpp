/*
 * Runs small shell scripts as the print command and checks what pipeToCommand reports: printed,
 * not started, or failed with a status and a line of text. The scripts are written by script()
 * into a temporary directory that each test makes for itself. The command line itself comes from
 * printerCommand, which is tested apart through the VIEWER_PRINTER variable.
 */
#include "platform/system/printer_pipe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

std::string script(const TempDirectory& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.write(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(PrinterPipe, TheCommandGetsTheStreamOnItsInput) {
  TempDirectory dir;
  const std::string printer = script(dir, "printer", "cat > \"$1\"");
  // More than a pipe holds, so the writer has to wait for the reader.
  std::string stream(200000, 'x');
  stream += "\r\n\f";
  const PrintOutcome outcome = pipeToCommand({printer, dir.path() + "/out"}, stream);
  EXPECT_EQ(outcome.result, PrintOutcome::Result::Printed);
  EXPECT_EQ(dir.read("out"), stream);
}

TEST(PrinterPipe, ACommandThatCannotStartIsToldApart) {
  TempDirectory dir;
  EXPECT_EQ(pipeToCommand({dir.path() + "/no-such-printer"}, "x").result, PrintOutcome::Result::NotStarted);
  EXPECT_EQ(pipeToCommand({"no-such-printer-anywhere"}, "x").result, PrintOutcome::Result::NotStarted);
  EXPECT_EQ(pipeToCommand({}, "x").result, PrintOutcome::Result::NotStarted);
  // Never a program of the current directory.
  script(dir, "localprinter", "exit 0");
  EXPECT_EQ(pipeToCommand({"localprinter"}, "x").result, PrintOutcome::Result::NotStarted);
}

TEST(PrinterPipe, AFailingCommandGivesItsStatusAndFirstLine) {
  TempDirectory dir;
  const std::string printer =
      script(dir, "printer", "echo 'lpr: The printer is not responding.'; echo second >&2; exit 3");
  // The script exits without reading its input, and the stream is more than a pipe holds. The
  // writer meets a closed pipe and must still come back with the script's own status.
  const PrintOutcome outcome = pipeToCommand({printer}, std::string(100000, 'x'));
  EXPECT_EQ(outcome.result, PrintOutcome::Result::Failed);
  EXPECT_EQ(outcome.status, 3);
  // Only the first line is kept; "second" is dropped.
  EXPECT_EQ(outcome.said, "lpr: The printer is not responding.");
}

TEST(PrinterPipe, TheCommandComesFromViewerPrinter) {
  ::setenv("VIEWER_PRINTER", "  lp -d office ", 1);
  EXPECT_EQ(printerCommand(), (std::vector<std::string>{"lp", "-d", "office"}));
  ::setenv("VIEWER_PRINTER", " ", 1);
  // A value of blanks alone holds no word and counts as unset.
  EXPECT_EQ(printerCommand(), std::vector<std::string>{"lpr"});
  ::unsetenv("VIEWER_PRINTER");
  EXPECT_EQ(printerCommand(), std::vector<std::string>{"lpr"});
}

}  // namespace
}  // namespace platform

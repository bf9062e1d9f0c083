#include "platform/system/printer_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;
using Clock = std::chrono::steady_clock;

// Far less than a stalled command would take, and more than a loaded machine needs.
constexpr auto Promptly = std::chrono::seconds(4);

std::string script(const TempDirectory& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.write(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A command line that first notes its shell's process id, which is also its process group's.
std::string notingItsGroup(const TempDirectory& dir, const std::string& line) {
  return "echo $$ >" + quoted(dir.path() + "/pid") + "; " + line;
}
pid_t notedGroup(const TempDirectory& dir) {
  const std::string noted = dir.read("pid");
  return noted.empty() ? 0 : std::stoi(noted);
}

bool groupGone(pid_t group) { return ::kill(-group, 0) != 0 && errno == ESRCH; }
// No process of the group runs any more. What the command started is an orphan that init reaps
// in its own time, so a zombie counts as ended.
bool groupEnded(pid_t group) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    char state = '?';
    pid_t parent = 0;
    pid_t processGroup = 0;
    fields >> state >> parent >> processGroup;
    if (processGroup == group && state != 'Z') return false;
  }
  return true;
}
// A process sent SIGKILL ends once it next runs, which on a busy machine may be a little after the
// print returned.
bool groupEndsPromptly(pid_t group) {
  const auto deadline = Clock::now() + Promptly;
  while (!groupEnded(group)) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
bool reaped(pid_t child) { return ::waitpid(child, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// Lets a process left running end by SIGKILL and waits until it has, without reaping it.
void endBehindTheReaper(pid_t group) {
  ::kill(-group, SIGKILL);
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(group), &info, WEXITED | WNOWAIT);
}

StopRequest never() {
  return [] { return false; };
}

TEST(PrinterPipe, TheCommandLineGoesThroughTheShellAndTheStreamToItsInput) {
  TempDirectory dir;
  const std::string printer = script(dir, "my printer", "cat > \"$1\"");
  // More than a pipe holds, so the writer has to wait for the reader.
  std::string stream(200000, 'x');
  stream += "\r\n\f";
  PrinterPipe pipe;
  const PrintOutcome outcome = pipe.print(quoted(printer) + " " + quoted(dir.path() + "/out"), stream, never());
  EXPECT_EQ(outcome.result, PrintOutcome::Result::Printed);
  EXPECT_EQ(dir.read("out"), stream);
}

TEST(PrinterPipe, ACommandThatCannotStartIsToldApart) {
  TempDirectory dir;
  const std::string notRunnable = dir.write("printer", "not a program");
  script(dir, "localprinter", "exit 0");
  const std::string lines[] = {
      dir.path() + "/no-such-printer",
      "no-such-printer-anywhere",
      notRunnable,
      "localprinter",  // never a program of the current directory
  };
  PrinterPipe pipe;
  for (const std::string& line : lines) {
    const PrintOutcome outcome = pipe.print(line, "x", never());
    EXPECT_EQ(outcome.result, PrintOutcome::Result::NotStarted) << line;
    EXPECT_EQ(outcome.command, line);
  }
}

TEST(PrinterPipe, AFailingCommandGivesItsStatusAndFirstLine) {
  TempDirectory dir;
  const std::string printer =
      script(dir, "printer", "echo 'lpr: The printer is not responding.'; echo second >&2; exit 3");
  PrinterPipe pipe;
  // It reads nothing of a stream larger than the pipe: our write fails without killing us.
  const PrintOutcome outcome = pipe.print(printer, std::string(1000000, 'x'), never());
  EXPECT_EQ(outcome.result, PrintOutcome::Result::Failed);
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.said, "lpr: The printer is not responding.");
  EXPECT_EQ(pipe.print("kill -TERM $$", "x", never()).status, 128 + SIGTERM);
}

TEST(PrinterPipe, AnInheritedIgnoreOfChildSignalsLosesNoStatus) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGCHLD, &ignore, &previous);
  PrinterPipe pipe;
  EXPECT_EQ(pipe.print("cat >/dev/null", "x", never()).result, PrintOutcome::Result::Printed);
  EXPECT_EQ(pipe.print("exit 3", "x", never()).status, 3);
  ::sigaction(SIGCHLD, &previous, nullptr);
}

TEST(PrinterPipe, TheCommandComesFromViewerPrinter) {
  ::setenv("VIEWER_PRINTER", "'/opt/my printer/lp' -d office", 1);
  EXPECT_EQ(printerCommand(), "'/opt/my printer/lp' -d office");
  ::setenv("VIEWER_PRINTER", " \t", 1);
  EXPECT_EQ(printerCommand(), "lpr");
  ::unsetenv("VIEWER_PRINTER");
  EXPECT_EQ(printerCommand(), "lpr");
}

TEST(PrinterPipe, AStalledCommandIsEndedWhenTheCallerStopsIt) {
  struct Case {
    const char* what;
    std::string line;
    std::size_t streamSize;
  } cases[] = {
      {"never reads, stream fits the pipe", "sleep 1000", 100},
      {"never reads, stream larger than the pipe", "sleep 1000", 1000000},
      {"stops reading and keeps running", "head -c 10 >/dev/null; exec 0<&-; sleep 1000", 1000000},
      {"ignores SIGTERM", "trap '' TERM; sleep 1000", 100},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    PrinterPipe pipe;
    // The stop comes once the command has been waited for a while: at the tenth time of asking
    // after it started, so that a print that stopped asking while it waits would not come back. (A
    // stop by the clock would count the asks, which a busy machine makes fewer.)
    int askedSinceStart = 0;
    const StopRequest stopRequested = [&] {
      if (askedSinceStart > 0 || notedGroup(dir) > 0) ++askedSinceStart;
      return askedSinceStart >= 10;
    };
    const auto started = Clock::now();
    const PrintOutcome outcome = pipe.print(notingItsGroup(dir, c.line), std::string(c.streamSize, 'x'), stopRequested);
    EXPECT_LT(Clock::now() - started, Promptly) << c.what;
    EXPECT_EQ(outcome.result, PrintOutcome::Result::Stopped) << c.what;
    const pid_t group = notedGroup(dir);
    ASSERT_GT(group, 0) << c.what;
    EXPECT_TRUE(groupEndsPromptly(group)) << c.what << ": the command and what it started are ended";
    EXPECT_TRUE(reaped(group)) << c.what;
  }
}

TEST(PrinterPipe, ACommandThatReadEverythingIsNotWaitedForAndReapedLater) {
  TempDirectory dir;
  const std::string line = notingItsGroup(dir, "cat >" + quoted(dir.path() + "/out") + "; sleep 1000");
  const std::string stream(100000, 'x');
  auto printLingering = [&](PrinterPipe& pipe) {
    ::unlink((dir.path() + "/pid").c_str());
    const auto started = Clock::now();
    const PrintOutcome outcome = pipe.print(line, stream, never());
    EXPECT_LT(Clock::now() - started, Promptly);
    EXPECT_EQ(outcome.result, PrintOutcome::Result::Printed);
    EXPECT_EQ(dir.read("out"), stream);
    const pid_t group = notedGroup(dir);
    EXPECT_FALSE(groupGone(group)) << "left running";
    return group;
  };
  pid_t group = 0;
  {
    PrinterPipe pipe;
    group = printLingering(pipe);
    endBehindTheReaper(group);
    EXPECT_EQ(pipe.print("cat >/dev/null", "x", never()).result, PrintOutcome::Result::Printed);
    EXPECT_TRUE(reaped(group)) << "at the next print";
    group = printLingering(pipe);
    EXPECT_EQ(pipe.reapEnded(), 1u);
    endBehindTheReaper(group);
  }
  EXPECT_TRUE(reaped(group)) << "when the printer goes";
}

}  // namespace
}  // namespace platform

// Printing in a real terminal with print commands that misbehave: the reader stays at the user's
// command while the command stalls, and leaves no process of it behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace {

using e2e::PaneScreen;
using e2e::ScratchDirectory;
using e2e::TmuxPane;

// Far less than a stalled command would take (its sleep is 1000 s), and no shorter than any other
// wait here: the command's start and the second the reader lets it linger come out of it, and a
// busy machine stretches both.
constexpr std::chrono::milliseconds Promptly = e2e::DefaultTimeout;

bool processGone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }
// No process is left in the group the print command was started in.
bool groupGone(int group) { return ::kill(-group, 0) != 0 && errno == ESRCH; }

// The children of a process, as the kernel lists them.
std::string childrenOf(int pid) {
  const std::string id = std::to_string(pid);
  std::ifstream in("/proc/" + id + "/task/" + id + "/children");
  std::string children;
  std::getline(in, children);
  return children;
}

class PrintingE2E : public ::testing::Test {
 protected:
  ScratchDirectory dir;

  void SetUp() override { dir.write("START.TXT", e2e::dosText("Welcome\nsecond line\n")); }
  void TearDown() override {
    // A command left running on purpose goes with the test.
    if (const int group = printerGroup(); group > 0) ::kill(-group, SIGKILL);
  }

  e2e::PaneOptions reader(const std::string& printer) const {
    return {.command = {VIEWER_PROGRAM}, .directory = dir.path(), .environment = {"VIEWER_PRINTER=" + printer}};
  }
  // A print command line that first notes its shell's process id, which names its process group.
  std::string notingItsGroup(const std::string& line) const {
    return "echo $$ >" + dir.file("printer.pid") + "; " + line;
  }
  int printerGroup() const {
    const std::string noted = dir.read("printer.pid");
    return noted.empty() ? 0 : std::stoi(noted);
  }

  static void print(TmuxPane& pane) {
    ASSERT_TRUE(pane.waitForText("F1=HELP")) << pane.capture().dump();
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendText("p");
  }
  // Prints with a command that stalls: the notice stays up.
  static void startStalledPrint(TmuxPane& pane) {
    print(pane);
    ASSERT_TRUE(pane.waitForText("Please Wait")) << pane.capture().dump();
  }
  // The page showed no notice before "p" was read either: the print is over once the reader waits
  // for a key again, and its screen once tmux has drawn what came before that wait.
  static bool waitIsOver(TmuxPane& pane, std::chrono::milliseconds timeout = e2e::DefaultTimeout) {
    return pane.waitUntilWaitingForKeys("viewer", timeout) &&
           pane.waitFor([](const PaneScreen& p) { return !p.contains("Please Wait") && p.contains("F1=HELP"); },
                        timeout);
  }
  static void quit(TmuxPane& pane) {
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer"));
    pane.sendText("q");
    ASSERT_TRUE(pane.waitForText("Exit (Y/N)")) << pane.capture().dump();
    pane.sendText("y");
    const auto status = pane.waitForExit();
    ASSERT_TRUE(status) << pane.capture().dump();
    EXPECT_EQ(status->code, 0);
  }
};

TEST_F(PrintingE2E, EscStopsACommandThatNeverReadsItsInput) {
  TmuxPane pane(reader(notingItsGroup("sleep 1000")));
  startStalledPrint(pane);
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return printerGroup() > 0; }));
  pane.sendKeys({"Escape"});
  ASSERT_TRUE(waitIsOver(pane, Promptly)) << pane.capture().dump();
  EXPECT_FALSE(pane.capture().contains("HIT ANY KEY")) << "a stop the user asked for is not an error";
  EXPECT_TRUE(TmuxPane::waitUntil([&] { return groupGone(printerGroup()); }, Promptly));
  EXPECT_EQ(childrenOf(pane.pid()), "") << "the command is reaped";
  quit(pane);
}

TEST_F(PrintingE2E, AnEndSignalWhilePrintingEndsTheReader) {
  TmuxPane pane(reader("sleep 1000"));
  startStalledPrint(pane);
  const std::string children = childrenOf(pane.pid());
  ASSERT_NE(children, "");
  const int command = std::stoi(children);
  ::kill(pane.pid(), SIGTERM);
  const auto status = pane.waitForExit(Promptly);
  ASSERT_TRUE(status) << pane.capture().dump();
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  EXPECT_TRUE(TmuxPane::waitUntil([&] { return processGone(command); }, Promptly));
}

TEST_F(PrintingE2E, ACommandThatKeepsRunningAfterReadingIsNotWaitedFor) {
  TmuxPane pane(reader(notingItsGroup("cat >" + dir.file("printed") + "; sleep 1000")));
  print(pane);
  ASSERT_TRUE(waitIsOver(pane, Promptly)) << pane.capture().dump();
  EXPECT_EQ(dir.read("printed"), "START.TXT\r\n\r\n" + e2e::dosText("Welcome\nsecond line\n") + "\f");
  EXPECT_FALSE(pane.capture().contains("HIT ANY KEY"));
  EXPECT_FALSE(groupGone(printerGroup())) << "the command was left to finish in its own time";
  quit(pane);
}

TEST_F(PrintingE2E, ACommandPathWithASpaceIsGivenByQuotingIt) {
  const std::string printer = dir.write("my printer/print.sh", "#!/bin/sh\ncat > \"$1\"\n");
  ::chmod(printer.c_str(), 0755);
  TmuxPane pane(reader("'" + printer + "' " + dir.file("printed")));
  print(pane);
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return dir.read("printed").ends_with("\f"); })) << pane.capture().dump();
  EXPECT_EQ(dir.read("printed"), "START.TXT\r\n\r\n" + e2e::dosText("Welcome\nsecond line\n") + "\f");
  ASSERT_TRUE(waitIsOver(pane));
  quit(pane);
}

}  // namespace

// The signal handlers with a real fault, in a child process on a pseudo-terminal.
#include "platform/system/signals.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int ReportedRestored = 42;
constexpr int ReportedRaw = 43;
int faultTerminal = -1;

// Stands for the handler a sanitizer installs before main: it must still see the fault, and see
// it with the terminal already restored.
void reportFault(int) {
  termios modes{};
  ::tcgetattr(faultTerminal, &modes);
  ::_exit((modes.c_lflag & ICANON) != 0 ? ReportedRestored : ReportedRaw);
}

[[noreturn]] void faultInRawMode(int terminal, platform::SignalRules rules) {
  faultTerminal = terminal;
  ::signal(SIGSEGV, reportFault);
  platform::ProgramSignals signals(rules);
  signals.saveTerminalModes(terminal);
  termios raw = signals.savedTerminalModes(terminal).value();
  ::cfmakeraw(&raw);
  ::tcsetattr(terminal, TCSANOW, &raw);
  signals.setActive(true);
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
  ::_exit(1);
}

TEST(ProgramSignals, AFaultReachesTheHandlerFoundAtStartOnceTheTerminalIsRestored) {
  int master = -1;
  int terminal = -1;
  ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  for (const bool endAtOnce : {false, true}) {
    SCOPED_TRACE(endAtOnce ? "end signals at once" : "end signals recorded");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) faultInRawMode(terminal, {.endAtOnce = endAtOnce});
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), ReportedRestored);
  }
  ::close(terminal);
  ::close(master);
}

}  // namespace

/*
 * Finds processes below a pane's shell through /proc, and notes the terminal's modes on both sides
 * of a program's run. The line from recordedLine writes dot files into the pane's working
 * directory and TerminalRecord reads them back, so both must use the same directory. The status
 * file comes last and marks the others complete: wait for it before comparing modes. Each process
 * search is a snapshot, which the two waiting functions repeat until it suits them or time runs
 * out.
 */
#include "tests/e2e/signals/terminal_record.h"

#include <csignal>
#include <fstream>
#include <sstream>

namespace e2e_signals {
namespace {

// Empty when the process is already gone. The kernel cuts comm to 15 characters, so a longer name
// would never match.
std::string commandName(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

std::vector<int> childrenOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<int> children;
  for (int child = 0; in >> child;) children.push_back(child);
  return children;
}

}  // namespace

std::vector<EndingSignal> endingSignals() {
  return {{"TERM", SIGTERM}, {"HUP", SIGHUP},      {"INT", SIGINT},       {"QUIT", SIGQUIT},
          {"USR1", SIGUSR1}, {"USR2", SIGUSR2},    {"PIPE", SIGPIPE},     {"ALRM", SIGALRM},
          {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF}, {"XCPU", SIGXCPU},    {"XFSZ", SIGXFSZ},
          {"IO", SIGIO},     {"PWR", SIGPWR},      {"RTMIN_PLUS_1", SIGRTMIN + 1},
          {"SEGV", SIGSEGV}, {"ABRT", SIGABRT},    {"BUS", SIGBUS},       {"FPE", SIGFPE},
          {"ILL", SIGILL},   {"TRAP", SIGTRAP},    {"SYS", SIGSYS}};
}

std::vector<int> descendantsNamed(int root, std::string_view name) {
  std::vector<int> found;
  std::vector<int> level = childrenOf(root);
  // Goes level by level and leaves out root itself: with 11 and 12 below root and 13 below 11, the
  // order is 11, 12, 13.
  while (!level.empty()) {
    std::vector<int> next;
    for (const int pid : level) {
      if (commandName(pid) == name) found.push_back(pid);
      for (const int child : childrenOf(pid)) next.push_back(child);
    }
    level = std::move(next);
  }
  return found;
}

std::optional<int> waitForDescendant(int root, std::string_view name) {
  std::optional<int> pid;
  e2e::TmuxPane::waitUntil([&] {
    const std::vector<int> found = descendantsNamed(root, name);
    // Several matches do not end the wait, since nothing would tell which one is meant.
    if (found.size() == 1) pid = found.front();
    return pid.has_value();
  });
  return pid;
}

bool waitUntilNoDescendant(int root, std::string_view name) {
  return e2e::TmuxPane::waitUntil([&] { return descendantsNamed(root, name).empty(); });
}

std::string recordedLine(const std::string& programLine) {
  // The status is noted straight after the program because stty would overwrite $?. The mv makes
  // .status appear whole, and only once .after is written.
  return "ulimit -c 0; stty -g > .before; " + programLine +
         "; echo $? > .status.tmp; stty -g > .after; mv .status.tmp .status; exec sleep 100000";
}

int TerminalRecord::waitForStatus() const {
  if (!e2e::TmuxPane::waitUntil([&] { return !dir_.read(".status").empty(); })) return -1;
  return std::stoi(dir_.read(".status"));
}

std::string TerminalRecord::modesBefore() const { return dir_.read(".before"); }
std::string TerminalRecord::modesAfter() const { return dir_.read(".after"); }
// Two empty records would be equal, so an empty first one counts as a failure.
bool TerminalRecord::modesAsBefore() const { return !modesBefore().empty() && modesAfter() == modesBefore(); }

std::string screenState(const e2e::TmuxPane& pane) {
  return "alternate=" + pane.format("#{alternate_on}") + " cursor=" + pane.format("#{cursor_flag}") +
         " mouse=" + pane.format("#{mouse_any_flag}") + " sgr=" + pane.format("#{mouse_sgr_flag}");
}

}  // namespace e2e_signals

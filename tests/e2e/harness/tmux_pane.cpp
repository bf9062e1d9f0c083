#include "tests/e2e/harness/tmux_pane.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "tests/e2e/harness/process.h"

namespace e2e {
namespace {

constexpr const char* Target = "e2e";
constexpr auto PollInterval = std::chrono::milliseconds(20);

std::string uniqueSocketName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  char name[64];
  std::snprintf(name, sizeof name, "e2e-%d-%d-%08x", static_cast<int>(getpid()), counter++,
                random());
  return name;
}

// tmux itself needs a UTF-8 locale to pass the glyphs through; the pane inherits this environment.
const std::vector<std::string>& tmuxEnvironment() {
  static const std::vector<std::string> environment =
      environmentWith({"TMUX", "TMUX_PANE", "LC_ALL", "LC_CTYPE"}, {"LANG=C.UTF-8"});
  return environment;
}

// Ended, or left a zombie for init to reap.
bool processEnded(pid_t pid) {
  if (::kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
}

std::string hexByte(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

}  // namespace

TmuxPane::TmuxPane(const PaneOptions& options)
    : socket_(uniqueSocketName()), columns_(options.columns), rows_(options.rows) {
  if (options.command.empty()) throw std::invalid_argument("TmuxPane needs a command");
  std::vector<std::string> args = {
      "start-server", ";",
      "set-option", "-g", "exit-empty", "on", ";",
      "set-option", "-g", "escape-time", "0", ";",
      "set-option", "-g", "status", "off", ";",
      "set-option", "-g", "remain-on-exit", "on", ";",
      "set-option", "-g", "default-terminal", options.term, ";"};
  for (const auto& [name, value] : options.tmuxOptions) {
    args.insert(args.end(), {"set-option", "-g", name, value, ";"});
  }
  for (const std::string& variable : options.environment) {
    const auto equals = variable.find('=');
    if (equals == std::string::npos) {
      args.insert(args.end(), {"set-environment", "-gu", variable, ";"});
    } else {
      args.insert(args.end(), {"set-environment", "-g", variable.substr(0, equals),
                               variable.substr(equals + 1), ";"});
    }
  }
  args.insert(args.end(), {"new-session", "-d", "-s", Target, "-x", std::to_string(columns_), "-y",
                           std::to_string(rows_), "-c", options.directory});
  // tmux closes every descriptor but 0-2 in the pane, so a shell opens the key-wait pipe there;
  // "exec" keeps the pane's process the command itself, so that its pid and its exit status are
  // the command's.
  args.insert(args.end(), {"sh", "-c",
                           "exec 9>\"$0\" && PAGEWALK_KEY_WAIT_FD=9 && export PAGEWALK_KEY_WAIT_FD && "
                           "exec \"$@\"",
                           keyWaits_.path()});
  args.insert(args.end(), options.command.begin(), options.command.end());
  tmux(args);
  socketPath_ = format("#{socket_path}");
}

// A program still running when the server goes leaves by its own way out, which may write its
// files: the test's directory is removed only once it has ended, so that none is left behind. tmux
// leaves its socket behind when the server is killed.
TmuxPane::~TmuxPane() {
  pid_t running = 0;
  try {
    const std::string state = format("#{pane_dead} #{pane_pid}");
    const std::size_t space = state.find(' ');
    if (space != std::string::npos && state.substr(0, space) != "1") running = std::stoi(state.substr(space + 1));
  } catch (...) {
  }
  try {
    runProcess({"tmux", "-L", socket_, "kill-server"}, tmuxEnvironment());
  } catch (...) {
  }
  if (running > 0) waitUntil([running] { return processEnded(running); }, std::chrono::seconds(5));
  if (!socketPath_.empty()) unlink(socketPath_.c_str());
}

std::string TmuxPane::tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProcessResult result = runProcess(argv, tmuxEnvironment());
  if (result.status != 0) {
    std::string command;
    for (const std::string& a : arguments) command += " " + a;
    throw std::runtime_error("tmux" + command + " failed: " + result.errors);
  }
  return result.output;
}

void TmuxPane::noteInput() { keyWaitsBeforeInput_ = keyWaits_.announcements().size(); }

void TmuxPane::sendKeys(const std::vector<std::string>& names) {
  noteInput();
  std::vector<std::string> args = {"send-keys", "-t", Target};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

void TmuxPane::sendText(std::string_view text) {
  noteInput();
  tmux({"send-keys", "-t", Target, "-l", std::string(text)});
}

void TmuxPane::sendBytes(std::string_view bytes) {
  noteInput();
  std::vector<std::string> args = {"send-keys", "-t", Target, "-H"};
  for (const char byte : bytes) args.push_back(hexByte(static_cast<unsigned char>(byte)));
  tmux(args);
}

PaneScreen TmuxPane::capture() const {
  std::vector<std::string> args = {"capture-pane", "-p", "-e", "-N", "-t", Target};
  // When the command has ended tmux scrolls the pane up one line to write its notice on the last
  // row; the line that went into the history is taken back.
  if (exited()) args.insert(args.end(), {"-S", "-1", "-E", std::to_string(rows_ - 2)});
  return parseCapture(tmux(args), rows_, columns_);
}

bool TmuxPane::waitUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
}

bool TmuxPane::waitFor(const std::function<bool(const PaneScreen&)>& condition,
                       std::chrono::milliseconds timeout) const {
  return waitUntil([&] { return condition(capture()); }, timeout);
}

bool TmuxPane::waitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  return waitFor([text](const PaneScreen& screen) { return screen.contains(text); }, timeout);
}

std::string TmuxPane::format(std::string_view text) const {
  std::string value = tmux({"display-message", "-p", "-t", Target, std::string(text)});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// tmux closes the pane's terminal before it has reaped the command; the status and the notice
// come later, in one step. tmux 3.3 now and then misses the SIGCHLD of a pane's command and leaves
// it a zombie for good; another SIGCHLD makes the server reap it.
std::optional<ExitStatus> TmuxPane::exitStatus() const {
  const std::string fields =
      format("#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}|#{pid}");
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const auto bar = fields.find('|', start);
    parts.push_back(fields.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (parts.size() != 4 || parts[0] != "1") return std::nullopt;
  const std::string& code = parts[1];
  const std::string& signal = parts[2];
  if (code.empty() && signal.empty()) {
    kill(std::stoi(parts[3]), SIGCHLD);
    return std::nullopt;
  }
  ExitStatus status;
  if (!code.empty()) status.code = std::stoi(code);
  if (!signal.empty()) status.signal = std::stoi(signal);
  return status;
}

bool TmuxPane::exited() const { return exitStatus().has_value(); }

std::optional<ExitStatus> TmuxPane::waitForExit(std::chrono::milliseconds timeout) const {
  std::optional<ExitStatus> status;
  waitUntil([&] { return (status = exitStatus()).has_value(); }, timeout);
  return status;
}

int TmuxPane::pid() const { return std::stoi(format("#{pane_pid}")); }

// A key wait announced before the last input may have ended with that input, so only a newer
// one tells that the program waits now.
bool TmuxPane::waitUntilWaitingForKeys(std::string_view program, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        const std::vector<std::string>& waits = keyWaits_.announcements();
        return std::find(waits.begin() + static_cast<std::ptrdiff_t>(keyWaitsBeforeInput_), waits.end(),
                         program) != waits.end();
      },
      timeout);
}

void TmuxPane::resize(int columns, int rows) {
  tmux({"resize-window", "-t", Target, "-x", std::to_string(columns), "-y", std::to_string(rows)});
  columns_ = columns;
  rows_ = rows;
}

}  // namespace e2e

#include "tests/e2e/harness/tmux_pane.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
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
  // tmux runs a command of one word through the shell; "exec" keeps the pane's process the
  // command itself, so that its pid and its exit status are the command's.
  if (options.command.size() == 1) {
    args.insert(args.end(), {"sh", "-c", "exec \"$0\"", options.command[0]});
  } else {
    args.insert(args.end(), options.command.begin(), options.command.end());
  }
  tmux(args);
  socketPath_ = format("#{socket_path}");
}

// tmux leaves its socket behind when the server is killed.
TmuxPane::~TmuxPane() {
  try {
    runProcess({"tmux", "-L", socket_, "kill-server"}, tmuxEnvironment());
  } catch (...) {
  }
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

void TmuxPane::sendKeys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", Target};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

void TmuxPane::sendText(std::string_view text) {
  tmux({"send-keys", "-t", Target, "-l", std::string(text)});
}

void TmuxPane::sendBytes(std::string_view bytes) {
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

namespace {

std::string readProcFile(int pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::string text;
  std::getline(in, text, '\0');
  return text;
}

// The parent's pid and the state letter of a process, from /proc/PID/stat.
std::pair<int, char> parentAndState(int pid) {
  const std::string stat = readProcFile(pid, "stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos || close + 4 >= stat.size()) return {0, '?'};
  std::istringstream rest(stat.substr(close + 2));
  char state = '?';
  int parent = 0;
  rest >> state >> parent;
  return {parent, state};
}

bool descendsFrom(int pid, int ancestor) {
  for (int step = 0; step < 64 && pid > 1; ++step) {
    if (pid == ancestor) return true;
    pid = parentAndState(pid).first;
  }
  return pid == ancestor;
}

}  // namespace

bool TmuxPane::waitUntilWaitingForKeys(std::string_view program, std::chrono::milliseconds timeout) const {
  const int root = pid();
  return waitUntil(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
          const std::string name = entry.path().filename().string();
          if (name.find_first_not_of("0123456789") != std::string::npos) continue;
          const int candidate = std::stoi(name);
          std::string comm = readProcFile(candidate, "comm");
          while (!comm.empty() && comm.back() == '\n') comm.pop_back();
          if (comm != program || !descendsFrom(candidate, root)) continue;
          const std::string wchan = readProcFile(candidate, "wchan");
          if (parentAndState(candidate).second == 'S' &&
              (wchan.find("poll") != std::string::npos || wchan.find("select") != std::string::npos ||
               wchan.find("tty_read") != std::string::npos)) {
            return true;
          }
        }
        return false;
      },
      timeout);
}

void TmuxPane::resize(int columns, int rows) {
  tmux({"resize-window", "-t", Target, "-x", std::to_string(columns), "-y", std::to_string(rows)});
  columns_ = columns;
  rows_ = rows;
}

}  // namespace e2e

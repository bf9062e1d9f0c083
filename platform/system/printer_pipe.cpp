#include "platform/system/printer_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/system/process.h"
#include "platform/system/program_search.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::size_t SaidLimit = 200;

// Closes a descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A command that stops reading makes our write fail with EPIPE instead of killing the reader.
class PipeSignalBlocked {
 public:
  PipeSignalBlocked() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
  }
  ~PipeSignalBlocked() {
    // Drop the SIGPIPE our own writes raised before the old mask lets it through.
    const timespec noWait{};
    while (::sigtimedwait(&pipeSignal_, nullptr, &noWait) > 0) {
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  PipeSignalBlocked(const PipeSignalBlocked&) = delete;
  PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
};

std::optional<std::string> programPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* pathVar = std::getenv("PATH");
  return findOnPath(name, pathVar ? pathVar : "", "");
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the command stopped reading; its exit status tells the rest
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Where the command's output goes: a file deleted already, or nowhere when none can be made.
int outputKeeper() {
  if (std::FILE* file = std::tmpfile()) {
    const int fd = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    if (fd >= 0) return fd;
  }
  return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

std::string firstLine(int fd) {
  std::string text(SaidLimit, '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

std::vector<std::string> commandWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > i) words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::vector<std::string> printerCommand() {
  const char* named = std::getenv("VIEWER_PRINTER");
  std::vector<std::string> words = commandWords(named ? named : "");
  if (words.empty()) words.emplace_back("lpr");
  return words;
}

PrintOutcome pipeToCommand(const std::vector<std::string>& command, std::string_view bytes) {
  PrintOutcome outcome;
  outcome.result = PrintOutcome::Result::NotStarted;
  if (command.empty()) return outcome;
  outcome.command = command.front();
  const std::optional<std::string> path = programPath(command.front());
  if (!path) return outcome;

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return outcome;
  Descriptor readEnd(ends[0]);
  Descriptor writeEnd(ends[1]);
  const Descriptor saidFile(outputKeeper());
  if (saidFile.get() < 0) return outcome;

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, readEnd.get(), 0);
  ::posix_spawn_file_actions_adddup2(&actions, saidFile.get(), 1);
  ::posix_spawn_file_actions_adddup2(&actions, saidFile.get(), 2);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, path->c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return outcome;

  readEnd.reset();
  {
    const PipeSignalBlocked blocked;
    writeAll(writeEnd.get(), bytes);
    writeEnd.reset();
  }
  outcome.status = waitForChild(child);
  outcome.said = firstLine(saidFile.get());
  outcome.result = outcome.status == 0 ? PrintOutcome::Result::Printed : PrintOutcome::Result::Failed;
  return outcome;
}

}  // namespace platform

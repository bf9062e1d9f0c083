/*
 * Starts a child with its output and errors on two pipes, gathers both until they close, then
 * collects the exit status. runProcess closes its own writing ends before drain reads, and waits
 * for the child only after that. environmentWith builds the variable list that such a call takes.
 */
#include "tests/e2e/harness/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace e2e {
namespace {

// The pointers lead into the given strings, which must outlive the result unchanged. The closing
// null marks the end of the list for the spawn call.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (const std::string& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

// Polls both pipes together: reading one to its end first could hang, with the child blocked on
// the other once that is full.
void drain(int outFd, int errFd, ProcessResult& result) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* targets[2] = {&result.output, &result.errors};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[8192];
      const auto n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll ignores negative descriptors, so a finished pipe is not reported again while the
        // other stays open.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
  int out[2];
  int err[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 do not
  // carry the flag and stay open there.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  auto args = pointers(argv);
  auto env = pointers(environment);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a writing end, drain would never see the end of the output.
  close(out[1]);
  close(err[1]);
  ProcessResult result;
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot run " + argv.at(0));
  }
  drain(out[0], err[0], result);
  close(out[0]);
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that exits with 3 gives 3; one ended by signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& removed,
                                         const std::vector<std::string>& added) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // The whole name is compared, so removing "PATH" leaves "PATHEXT=x" alone. A name that is also
    // in added is dropped here, so the new value does not stand beside the old one.
    const std::string name = text.substr(0, text.find('='));
    bool drop = false;
    for (const std::string& r : removed) drop = drop || r == name;
    for (const std::string& a : added) drop = drop || a.substr(0, a.find('=')) == name;
    if (!drop) result.push_back(text);
  }
  result.insert(result.end(), added.begin(), added.end());
  return result;
}

}  // namespace e2e

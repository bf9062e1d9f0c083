/*
 * Forks a child to do the work under an alarm and hands back two numbers through a pipe: success,
 * and how far the peak rose. The parent closes its own write end first, so a child that dies gives
 * end of file, not an endless read. The wait status then only explains a missing report.
 */
#include "tests/resources/child_peak.h"

#include "tests/support/large_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace testing_support {
ChildPeak measureInChild(const std::function<bool()>& work, int seconds) {
  ChildPeak result;
  int channel[2];
  if (::pipe(channel) != 0) {
    result.failure = "no pipe";
    return result;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(static_cast<unsigned>(seconds));
    // Read after the fork, so memory inherited from the parent is subtracted.
    const std::int64_t before = peakResidentBytes();
    const bool ok = work();
    const std::int64_t report[2] = {ok ? 1 : 0, peakResidentBytes() - before};
    const ssize_t written = ::write(channel[1], report, sizeof report);
    ::_exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
  }
  ::close(channel[1]);
  std::int64_t report[2] = {0, 0};
  const ssize_t got = child > 0 ? ::read(channel[0], report, sizeof report) : -1;
  ::close(channel[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (got == static_cast<ssize_t>(sizeof report)) {
    result.finished = true;
    result.succeeded = report[0] == 1;
    result.growthBytes = report[1];
  } else if (WIFSIGNALED(status)) {
    // A child out of time ends here, by SIGALRM.
    result.failure = std::string("killed by ") + ::strsignal(WTERMSIG(status));
  } else {
    result.failure = "ended without a report";
  }
  return result;
}

// An error gives 0, which reads as no room.
std::int64_t freeBytes(const std::string& path) {
  std::error_code error;
  const auto space = std::filesystem::space(path, error);
  return error ? 0 : static_cast<std::int64_t>(space.available);
}

}  // namespace testing_support

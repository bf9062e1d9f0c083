// The curses terminal lent to another program: the shell's modes and the normal screen for it, a
// key read for the pause that follows, and everything of ours put back afterwards.
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <curses.h>

#include "platform/system/signals.h"
#include "platform/system/write_all.h"
#include "platform/terminal/curses_capability.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/key_wait_announcement.h"

namespace platform {
namespace {

// The rest of a key that sends several bytes (an escape sequence, a UTF-8 character) arrives
// within this time of its first byte.
constexpr int KeyTailMs = 25;

enum class Arrival { Input, Ended, Nothing };

// Waits up to timeoutMs (-1: for as long as it takes) for input or for a signal that ends the
// wait, and reads what has arrived. Signals that ask for nothing else (a resize) are answered
// when the terminal is taken back.
Arrival takeArrivingBytes(int inputFd, int wakeFd, int timeoutMs) {
  for (;;) {
    pollfd fds[2] = {{inputFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      if (endSignalReceived()) return Arrival::Ended;
      continue;
    }
    if (ready <= 0) return Arrival::Nothing;
    if (endSignalReceived()) return Arrival::Ended;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
      std::array<char, 64> bytes{};
      const ssize_t n = ::read(inputFd, bytes.data(), bytes.size());
      if (n > 0) return Arrival::Input;
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return Arrival::Ended;
    }
    // Only the wake pipe: a signal that is not an end request. Leave it for takeBack.
    std::array<char, 64> drained{};
    while (::read(wakeFd, drained.data(), drained.size()) > 0) {
    }
  }
}

}  // namespace

void CursesTerminal::handOver() {
  if (suspended_) return;
  if (pictureShown_) leavePicture();
  suspend();
  writeRaw(stringCapability("clear"));
}

// On the standard error stream, as a command's own messages go; when that has been sent away from
// the terminal, to the terminal all the same, since the user must see what the key is waited for.
void CursesTerminal::writeHandedOver(std::string_view text) {
  writeAll(::isatty(STDERR_FILENO) ? STDERR_FILENO : outputFd_, text);
}

bool CursesTerminal::waitKeyHandedOver() {
  if (!suspended_ || inputClosed_) return false;
  // Our modes for the time of one key, so that it is taken as it is typed and not echoed; curses
  // draws nothing until the terminal is taken back.
  reset_prog_mode();
  announceKeyWait();
  const Arrival arrival = takeArrivingBytes(inputFd_, signals_->wakeFd(), -1);
  if (arrival == Arrival::Input) {
    while (takeArrivingBytes(inputFd_, signals_->wakeFd(), KeyTailMs) == Arrival::Input) {
    }
  }
  if (arrival == Arrival::Ended && !endSignalReceived()) inputClosed_ = true;
  reset_shell_mode();
  // The key is not echoed; the line after the pause is where the normal screen goes on, so that
  // what the shell writes there once the reader has ended does not land on the pause's line.
  writeHandedOver("\n");
  return arrival == Arrival::Input;
}

void CursesTerminal::takeBack() {
  if (!suspended_) return;
  // Whatever the other program did to the modes, ours are the ones saved when it got the terminal.
  reset_prog_mode();
  resume();
}

}  // namespace platform

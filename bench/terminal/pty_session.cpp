/*
 * Runs a program on an 80 x 25 pseudo-terminal and keeps a libvterm screen of what it draws, so
 * that a caller can send keys and time what appears. The constructor forks the program; after that
 * pump feeds its output to the emulator and counts the newlines it writes to a pipe, one for each
 * key wait. Screen and counters advance only inside pump, which the wait methods call, so rowText,
 * screenHolds and cells show the state as of the last wait.
 */
#include "bench/terminal/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace bench {
namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;
constexpr int KeyWaitDescriptor = 9;

// A clean environment, so that no LESS, LESSOPEN or COLORTERM of the caller changes what is timed.
std::vector<std::string> environmentFor(const std::string& directory) {
  const char* path = std::getenv("PATH");
  return {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
          "HOME=" + directory,
          "TERM=xterm-256color",
          "LANG=C.UTF-8",
          "LESSHISTFILE=-",
          "PAGEWALK_KEY_WAIT_FD=" + std::to_string(KeyWaitDescriptor)};
}

[[noreturn]] void runChild(const std::vector<std::string>& command, const std::string& directory,
                           int announcementWriter) {
  // dup2 leaves its copy without close-on-exec, so descriptor 9 stays open in the program. The
  // chdir comes before execve, which does not search PATH: a relative command name is resolved
  // from directory.
  if (::dup2(announcementWriter, KeyWaitDescriptor) < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> environment = environmentFor(directory);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      throw std::runtime_error("writing to the terminal failed");
    }
  }
}

// The emulator's answers (device attributes, cursor reports) go back to the program.
void answerProgram(const char* bytes, std::size_t length, void* master) {
  writeAll(*static_cast<int*>(master), std::string_view(bytes, length));
}

// Tags above the 24 bits of RGB keep the kinds of colour apart: palette entry 5 gives 0x1000005,
// while RGB 0, 0, 5 gives 0x000005.
std::uint32_t packed(VTermColor colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) return 0x1000000u | colour.indexed.idx;
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0x2000000u;
  return static_cast<std::uint32_t>(colour.rgb.red) << 16 | static_cast<std::uint32_t>(colour.rgb.green) << 8 |
         colour.rgb.blue;
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& command, const std::string& directory) {
  int pipeEnds[2];
  // Without O_NONBLOCK the read loop in pump would block once the pipe is empty.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2 failed");
  announcements_ = pipeEnds[0];
  winsize size{};
  size.ws_row = Rows;
  size.ws_col = Columns;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) runChild(command, directory, pipeEnds[1]);
  ::close(pipeEnds[1]);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  vterm_ = vterm_new(Rows, Columns);
  vterm_set_utf8(vterm_, 1);
  // The emulator keeps the address of master_, not its value, so the session must not move in
  // memory while vterm_ lives.
  vterm_output_set_callback(vterm_, answerProgram, &master_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  if (!programEnded()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  vterm_free(vterm_);
  ::close(master_);
  ::close(announcements_);
}

void PtySession::send(std::string_view bytes) {
  // waitForKeyWait needs a count above this one: with 3 waits counted so far, it goes on at the
  // fourth.
  waitsBeforeSend_ = waitsSeen_;
  writeAll(master_, bytes);
}

bool PtySession::pump(int waitMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {announcements_, POLLIN, 0}};
  if (::poll(fds, 2, waitMs) <= 0) return false;
  char buffer[65536];
  bool any = false;
  for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) {
    bytesRead_ += static_cast<std::size_t>(n);
    vterm_input_write(vterm_, buffer, static_cast<std::size_t>(n));
    any = true;
  }
  for (ssize_t n; (n = ::read(announcements_, buffer, sizeof buffer)) > 0;) {
    waitsSeen_ += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
    any = true;
  }
  return any;
}

bool PtySession::waitFor(const std::function<bool(const PtySession&)>& condition, Clock::time_point deadline) {
  while (!condition(*this)) {
    if (Clock::now() >= deadline || programEnded()) return false;
    // pump returns as soon as output arrives; the 20 ms only limit how long a silent program
    // delays the next check of the deadline.
    pump(20);
  }
  return true;
}

bool PtySession::waitForKeyWait(Clock::time_point deadline) {
  if (!waitFor([this](const PtySession&) { return waitsSeen_ > waitsBeforeSend_; }, deadline)) return false;
  // The pseudo-terminal may hand the last bytes over a moment after the announcement.
  while (pump(30)) {
  }
  return true;
}

bool PtySession::programEnded() {
  // Once waitpid has reaped the child its pid may be reused, so the result is kept and the
  // destructor sends SIGKILL only while this is false.
  if (!ended_) ended_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
  return ended_;
}

std::string PtySession::rowText(int row) const {
  std::string text;
  for (int column = 0; column < Columns; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    const std::uint32_t c = cell.chars[0];
    // One character a cell keeps string offsets equal to columns; text outside ASCII becomes '?'
    // and cannot be searched for.
    text += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
  }
  return text;
}

bool PtySession::screenHolds(std::string_view text) const {
  for (int row = 0; row < Rows; ++row) {
    if (rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::vector<CellLook> PtySession::cells() const {
  std::vector<CellLook> looks;
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      // The underline field is two bits wide, so italic starts at bit 3: bold, single underline
      // and reverse give 1 + 2 + 32 = 35.
      const unsigned attributes = cell.attrs.bold | cell.attrs.underline << 1 | cell.attrs.italic << 3 |
                                  cell.attrs.blink << 4 | cell.attrs.reverse << 5;
      // An erased cell counts as a space, so erasing a blank is no change.
      looks.push_back({cell.chars[0] == 0 ? ' ' : cell.chars[0], packed(cell.fg), packed(cell.bg), attributes});
    }
  }
  return looks;
}

}  // namespace bench

#include "platform/terminal/teletype.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "platform/terminal/cp437.h"
#include "platform/terminal/key_wait_announcement.h"

namespace platform {
namespace {

// The terminal modes found at start, kept where a signal handler can put them back. These and the
// saved dispositions are written only while no handler is installed, and read by the handlers.
struct SavedModes {
  int fd = -1;
  termios modes{};
};
std::array<SavedModes, 2> savedModes;
volatile sig_atomic_t savedCount = 0;

constexpr std::array<int, 9> handledSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                               SIGBUS, SIGFPE,  SIGILL, SIGABRT};
std::array<struct sigaction, handledSignals.size()> previousActions{};
std::array<bool, handledSignals.size()> installed{};

void restoreSavedModes(int when) {
  for (int i = savedCount - 1; i >= 0; --i) ::tcsetattr(savedModes[i].fd, when, &savedModes[i].modes);
}

bool isFault(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

// Puts the terminal back, then lets the signal do what it would have done without us: a fault
// made by the program happens again on return and reaches the previous handler (a sanitizer's,
// say); any other signal is raised again.
void onSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  restoreSavedModes(TCSANOW);
  for (std::size_t i = 0; i < handledSignals.size(); ++i) {
    if (handledSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
  }
  if (!(isFault(signal) && info != nullptr && info->si_code > 0)) ::raise(signal);
  errno = savedErrno;
}

void installHandlers() {
  for (std::size_t i = 0; i < handledSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    installed[i] = false;
    if (::sigaction(handledSignals[i], nullptr, &previousActions[i]) != 0) continue;
    // A signal that our parent told us to ignore (nohup, say) stays ignored.
    if (!(previousActions[i].sa_flags & SA_SIGINFO) && previousActions[i].sa_handler == SIG_IGN) {
      continue;
    }
    installed[i] = ::sigaction(handledSignals[i], &action, nullptr) == 0;
  }
}

void removeHandlers() {
  for (std::size_t i = 0; i < handledSignals.size(); ++i) {
    if (installed[i]) ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    installed[i] = false;
  }
}

const termios* savedModesOf(int fd) {
  for (int i = 0; i < savedCount; ++i) {
    if (savedModes[i].fd == fd) return &savedModes[i].modes;
  }
  return nullptr;
}

// Keys one at a time, nothing echoed, no signal keys, no output post-processing.
termios keyModes(const termios& original) {
  termios modes = original;
  ::cfmakeraw(&modes);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

ssize_t readRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

TerminalTeletype::TerminalTeletype(int in, int out, bool unicodeGlyphs)
    : in_(in),
      out_(out),
      unicodeGlyphs_(unicodeGlyphs),
      keyboard_([this](int timeoutMs) { return typedBytes(timeoutMs); },
                unicodeGlyphs && ::isatty(in) == 1) {
  savedCount = 0;
  for (int fd : {out, in}) {
    termios modes{};
    if (savedModesOf(fd) == nullptr && ::isatty(fd) && ::tcgetattr(fd, &modes) == 0) {
      savedModes[savedCount] = {fd, modes};
      savedCount = savedCount + 1;
    }
  }
  installHandlers();
  if (const termios* original = savedModesOf(out_)) {
    termios modes = *original;
    modes.c_oflag &= ~OPOST;
    ::tcsetattr(out_, TCSADRAIN, &modes);
  }
  if (const termios* original = savedModesOf(in_)) {
    const termios modes = keyModes(*original);
    ::tcsetattr(in_, TCSADRAIN, &modes);
  }
}

TerminalTeletype::~TerminalTeletype() {
  flush();
  restoreSavedModes(TCSADRAIN);
  removeHandlers();
  savedCount = 0;
}

void TerminalTeletype::writeGlyph(std::uint8_t byte) {
  if (unicodeGlyphs_) {
    appendUtf8(output_, cp437ToUnicode[byte]);
  } else {
    output_ += cp437ToAscii(byte);
  }
}

void TerminalTeletype::putCharacter(std::uint8_t byte) {
  switch (byte) {
    case 0x07:
      output_ += '\a';
      break;
    case 0x08:
      // The BIOS never backs over the start of a row.
      if (column_ > 0) {
        output_ += '\b';
        --column_;
      }
      break;
    case 0x0A:
      // What the BIOS writes is on the screen at once; a row at a time is as good and far cheaper,
      // and it shows the set-up screen while a slow question file is opened.
      output_ += '\n';
      flush();
      break;
    case 0x0D:
      output_ += '\r';
      column_ = 0;
      break;
    default:
      writeGlyph(byte);
      // The BIOS moves to the next row as soon as column 80 is written; a terminal would wait for
      // the next character, so an 80-character line would not leave the blank row it leaves on a PC.
      if (++column_ == TeletypeColumns) {
        output_ += "\r\n";
        column_ = 0;
      }
      break;
  }
  if (output_.size() >= 4096) flush();
}


void TerminalTeletype::clearScreen() {
  output_ += "\x1b[H\x1b[2J";
  column_ = 0;
}

void TerminalTeletype::moveCursor(int row, int column) {
  row = std::clamp(row, 1, TeletypeRows);
  column = std::clamp(column, 1, TeletypeColumns);
  output_ += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
  column_ = column - 1;
}

void TerminalTeletype::flush() {
  std::size_t done = 0;
  while (done < output_.size()) {
    const ssize_t n = ::write(out_, output_.data() + done, output_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nowhere to write: the text is dropped
    done += static_cast<std::size_t>(n);
  }
  output_.clear();
}

std::optional<std::string> TerminalTeletype::typedBytes(int timeoutMs) {
  flush();
  if (timeoutMs < 0) announceKeyWait();  // no timeout: the keyboard waits for the next key
  pollfd ready{in_, POLLIN, 0};
  for (;;) {
    const int polled = ::poll(&ready, 1, timeoutMs);
    if (polled == 0) return std::string();
    if (polled > 0) break;
    if (errno != EINTR) return std::nullopt;
  }
  std::string bytes(4096, '\0');
  const ssize_t n = readRetrying(in_, bytes.data(), bytes.size());
  if (n <= 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

// The echo is on the screen when the read returns, a ^C that ends the quiz included.
bool TerminalTeletype::waitAnyKey() {
  const bool taken = keyboard_.waitAnyKey(*this);
  flush();
  return taken;
}

std::optional<std::string> TerminalTeletype::readLine(std::size_t maxLength) {
  std::optional<std::string> line = keyboard_.readLine(maxLength, *this);
  flush();
  return line;
}

}  // namespace platform

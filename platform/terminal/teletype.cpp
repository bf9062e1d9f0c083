#include "platform/terminal/teletype.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "platform/terminal/cp437.h"

namespace platform {
namespace {

constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t CtrlC = 0x03;
// How long the rest of a key's escape sequence may take to arrive after its ESC.
constexpr int SequenceWaitMs = 30;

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

// The terminal's own line editing and echo. Ctrl+C ends the read as a line end would, so the quiz
// can stop without a signal reaching the programs that wait for it. Enter echoes as carriage
// return and line feed, leaving the cursor where the BIOS would.
termios lineModes(const termios& original) {
  termios modes = original;
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | IEXTEN;
  modes.c_lflag &= ~(ISIG | ECHONL);
  modes.c_iflag |= ICRNL;
  modes.c_iflag &= ~(INLCR | IGNCR);
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_cc[VEOF] = _POSIX_VDISABLE;
  modes.c_cc[VEOL] = _POSIX_VDISABLE;
  modes.c_cc[VEOL2] = CtrlC;
  return modes;
}

bool sameDevice(int a, int b) {
  struct stat first {}, second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev &&
         first.st_ino == second.st_ino;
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
    : in_(in), out_(out), unicodeGlyphs_(unicodeGlyphs) {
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
    inIsTerminal_ = true;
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

int TerminalTeletype::nextInputByte() {
  if (inputPosition_ == input_.size()) {
    input_.resize(4096);
    const ssize_t n = readRetrying(in_, input_.data(), input_.size());
    input_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    inputPosition_ = 0;
    if (n <= 0) return -1;
  }
  return static_cast<std::uint8_t>(input_[inputPosition_++]);
}

bool TerminalTeletype::dropKeyFromTerminal() {
  std::array<char, 64> buffer{};
  const ssize_t n = readRetrying(in_, buffer.data(), buffer.size());
  if (n <= 0) return false;
  const auto received = std::string_view(buffer.data(), static_cast<std::size_t>(n));
  if (received.find(static_cast<char>(CtrlC)) != std::string_view::npos) {
    output_ += "^C";
    return false;
  }
  // A key that sends an escape sequence is one key: its remaining bytes must not become the
  // start of the next typed answer.
  if (n == 1 && buffer[0] == static_cast<char>(Escape)) {
    pollfd ready{in_, POLLIN, 0};
    if (::poll(&ready, 1, SequenceWaitMs) > 0) readRetrying(in_, buffer.data(), buffer.size());
  }
  return true;
}

bool TerminalTeletype::waitAnyKey() {
  flush();
  if (inIsTerminal_) return dropKeyFromTerminal();
  int byte = nextInputByte();
  if (byte == 0) byte = nextInputByte();  // an extended key comes as 0 and its scan code
  return byte >= 0 && byte != CtrlC;
}

std::optional<std::string> TerminalTeletype::readTerminalLine(std::size_t maxLength) {
  const termios* original = savedModesOf(in_);
  const termios editing = lineModes(*original);
  ::tcsetattr(in_, TCSANOW, &editing);
  std::string typed;
  int end = -1;  // the byte that ended the line, -1 when the input ended
  while (end < 0) {
    std::array<char, 4096> buffer{};
    const ssize_t n = readRetrying(in_, buffer.data(), buffer.size());
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && end < 0; ++i) {
      const auto byte = static_cast<std::uint8_t>(buffer[i]);
      // A carriage return only comes from keys typed while keys were still read one by one.
      if (byte == '\n' || byte == '\r' || byte == CtrlC) {
        end = byte;
      } else if (typed.size() < 4 * maxLength) {  // room for maxLength UTF-8 characters
        typed += static_cast<char>(byte);
      }
    }
  }
  const termios keys = keyModes(*original);
  ::tcsetattr(in_, TCSANOW, &keys);
  column_ = 0;
  if (end < 0 || end == CtrlC) return std::nullopt;
  std::string line = unicodeGlyphs_ ? typedTextToCp437(typed) : typed;
  if (line.size() > maxLength) line.resize(maxLength);
  if (end == '\r') {
    // Typed ahead, so never echoed: show it as the echo would have.
    for (char c : line) putCharacter(static_cast<std::uint8_t>(c));
    output_ += "\r\n";
  } else if (!sameDevice(in_, out_)) {
    output_ += "\r\n";  // the echo went to the other terminal
  }
  column_ = 0;
  return line;
}

std::optional<std::string> TerminalTeletype::readPlainLine(std::size_t maxLength) {
  std::string line;
  bool any = false;
  for (;;) {
    const int byte = nextInputByte();
    if (byte < 0) {
      if (!any) return std::nullopt;
      break;
    }
    any = true;
    if (byte == CtrlC) return std::nullopt;
    if (byte == '\n') break;
    if (byte != '\r' && line.size() < maxLength) line += static_cast<char>(byte);
  }
  // DOS echoes what it reads, then the carriage return that ended it; the line feed follows.
  for (char c : line) putCharacter(static_cast<std::uint8_t>(c));
  putCharacter('\r');
  putCharacter('\n');
  return line;
}

std::optional<std::string> TerminalTeletype::readLine(std::size_t maxLength) {
  flush();
  return inIsTerminal_ ? readTerminalLine(maxLength) : readPlainLine(maxLength);
}

std::string typedTextToCp437(std::string_view typed) {
  std::string out;
  for (std::size_t i = 0; i < typed.size();) {
    const auto lead = static_cast<std::uint8_t>(typed[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    }
    bool valid = length > 0 && i + length <= typed.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(typed[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += typed[i];
      ++i;
      continue;
    }
    if (length == 1) {
      out += static_cast<char>(code);
    } else {
      const int byte = unicodeToCp437(code);
      out += byte >= 0 ? static_cast<char>(byte) : '?';
    }
    i += length;
  }
  return out;
}

}  // namespace platform

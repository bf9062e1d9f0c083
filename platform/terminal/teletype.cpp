#include "platform/terminal/teletype.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/write_all.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/key_wait_announcement.h"
#include "platform/terminal/utf8.h"

namespace platform {
namespace {

constexpr char CtrlZ = 0x1A;

// Keys one at a time, nothing echoed, no signal keys, no output post-processing.
termios keyModes(const termios& original) {
  termios modes = original;
  ::cfmakeraw(&modes);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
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
      signals_({.endAtOnce = true, .keepInheritedIgnores = true}),
      keyboard_([this](int timeoutMs) { return typedBytes(timeoutMs); },
                unicodeGlyphs && ::isatty(in) == 1) {
  signals_.saveTerminalModes(out);
  signals_.saveTerminalModes(in);
  enterQuizModes();
}

TerminalTeletype::~TerminalTeletype() {
  flush();
  signals_.setActive(false);
  signals_.restoreTerminalModes(TCSADRAIN);
}

void TerminalTeletype::enterQuizModes() {
  signals_.setActive(true);
  if (const auto original = signals_.savedTerminalModes(out_)) {
    termios modes = *original;
    modes.c_oflag &= ~OPOST;
    ::tcsetattr(out_, TCSADRAIN, &modes);
  }
  if (const auto original = signals_.savedTerminalModes(in_)) {
    const termios modes = keyModes(*original);
    ::tcsetattr(in_, TCSADRAIN, &modes);
  }
}

// The shell has its own modes while the quiz is away.
void TerminalTeletype::stopForJobControl(bool wholeJob) {
  signals_.setActive(false);
  signals_.restoreTerminalModes(TCSADRAIN);
  signals_.stopForJobControl(wholeJob);
  signals_.takeContinue();
  enterQuizModes();
}

bool TerminalTeletype::answerSignals() {
  signals_.drainWake();
  bool continued = false;
  if (signals_.takeSuspend()) {
    stopForJobControl(false);
    continued = true;
  }
  // Stopped and continued from outside: the shell may have changed the modes meanwhile.
  if (signals_.takeContinue()) {
    enterQuizModes();
    continued = true;
  }
  // The quiz keeps to its 80 x 25 whatever the window's size.
  signals_.takeResize();
  return continued;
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
  writeAll(out_, output_);  // when there is nowhere to write, the text is dropped
  output_.clear();
}

std::optional<std::string> TerminalTeletype::typedBytes(int timeoutMs) {
  flush();
  if (timeoutMs < 0) announceKeyWait();  // no timeout: the keyboard waits for the next key
  pollfd ready[2] = {{in_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
  for (;;) {
    const int polled = ::poll(ready, 2, timeoutMs);
    if (polled == 0) return std::string();
    if (polled < 0 && errno != EINTR) return std::nullopt;
    if (polled > 0 && ready[0].revents != 0) break;
    // Continued after a stop, the quiz waits for the key afresh.
    if (answerSignals() && timeoutMs < 0) announceKeyWait();
  }
  std::string bytes(4096, '\0');
  const ssize_t n = readRetrying(in_, bytes.data(), bytes.size());
  if (n <= 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(n));
  // Raw mode keeps the terminal from stopping the quiz at Ctrl+Z, so the quiz does what the
  // terminal would have done; the key itself is no input.
  if (signals_.savedTerminalModes(in_) && std::erase(bytes, CtrlZ) > 0) {
    stopForJobControl(true);
    if (timeoutMs < 0) announceKeyWait();
  }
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

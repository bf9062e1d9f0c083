// The curses terminal on a pseudo-terminal inside the test process: the exact bytes it sends, and
// keys written as a terminal would write them.
#include "platform/system/signals.h"
#include "platform/terminal/curses_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/key_codes.h"

namespace platform {
namespace {

// Written straight to the terminal after a call, so that everything the call sent has been read
// once the marker comes back.
constexpr std::string_view Marker = "\x01MARK\x02";

class PtyTerminal : public ::testing::Test {
 protected:
  void start(const std::string& type, int videoMode = ColourTextMode, bool mouse = true) {
    std::setlocale(LC_ALL, "C.UTF-8");
    unsetenv("LINES");
    unsetenv("COLUMNS");
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    CursesOptions options;
    options.terminalType = type;
    options.videoMode = videoMode;
    options.mouse = mouse;
    options.inputFd = slave_;
    options.outputFd = slave_;
    terminal_ = std::make_unique<CursesTerminal>(options);
    startBytes_ = sent();
  }

  void restart(const std::string& type, bool mouse = true) {
    terminal_.reset();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    start(type, ColourTextMode, mouse);
  }

  void TearDown() override {
    terminal_.reset();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Everything the terminal has sent since the last call.
  std::string sent() {
    EXPECT_EQ(write(slave_, Marker.data(), Marker.size()), static_cast<ssize_t>(Marker.size()));
    std::string bytes;
    while (bytes.find(Marker) == std::string::npos) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 10000) <= 0) break;
      char buffer[4096];
      const auto n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    const auto at = bytes.find(Marker);
    EXPECT_NE(at, std::string::npos) << "the terminal's output did not come back";
    return bytes.substr(0, at);
  }

  void type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  static ScreenImage filled(std::uint8_t character, std::uint8_t attribute) {
    ScreenImage image;
    for (int cell = 0; cell < ScreenCells; ++cell) {
      image.bytes[2 * cell] = character;
      image.bytes[2 * cell + 1] = attribute;
    }
    return image;
  }

  int master_ = -1;
  int slave_ = -1;
  std::unique_ptr<CursesTerminal> terminal_;
  std::string startBytes_;  // what the terminal sent as it started
};

TEST_F(PtyTerminal, RefreshingOneRowSendsThatRowAlone) {
  start("tmux-256color");
  ScreenImage image = filled('.', 0x07);
  terminal_->refreshRows(image, 0, ScreenRows);
  EXPECT_GE(sent().size(), static_cast<std::size_t>(ScreenCells));

  for (int column = 0; column < ScreenColumns; ++column) {
    image.character(5, column) = 'R';
    image.character(6, column) = 'S';  // changed too, but not refreshed
    image.attribute(5, column) = 0x1E;
  }
  terminal_->refreshRows(image, 5, 1);
  const std::string row = sent();
  EXPECT_NE(row.find(std::string(80, 'R')), std::string::npos) << row;
  EXPECT_EQ(row.find('S'), std::string::npos) << row;
  EXPECT_EQ(row.find('.'), std::string::npos) << row;
  EXPECT_LT(row.size(), 160u) << "one row and its colour change";

  terminal_->refreshRows(image, 5, 1);
  EXPECT_LT(sent().size(), 16u) << "an unchanged row sends nothing but the cursor";
  terminal_->refreshRows(image, 3, 0);
  terminal_->refreshRows(image, 30, 2);
  EXPECT_EQ(sent().find('S'), std::string::npos);
}

TEST_F(PtyTerminal, ControlBytesOfTheImageGoOutAsGlyphs) {
  start("tmux-256color");
  ScreenImage image = filled(' ', 0x07);
  const std::string hostile = "\x1b]0;title\x07\x1b[2J\x1b]52;c;aGk=\x07\r\n\x08\x7f";
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    image.character(0, static_cast<int>(i)) = static_cast<std::uint8_t>(hostile[i]);
  }
  terminal_->refreshRows(image, 0, 1);
  const std::string bytes = sent();
  EXPECT_EQ(bytes.find('\x07'), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b]"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(bytes.find("←]0;title•←[2J←]52;c;aGk=•♪◙◘⌂"), std::string::npos) << bytes;
}

TEST_F(PtyTerminal, CursorShapesUseTheTerminalsCursorStyle) {
  start("tmux-256color");
  terminal_->setCursorShape(CursorShape::Block);
  EXPECT_NE(sent().find("\x1b[1 q"), std::string::npos);
  terminal_->setCursorShape(CursorShape::Normal);
  EXPECT_NE(sent().find("\x1b[3 q"), std::string::npos);
  terminal_->setCursorShape(CursorShape::Hidden);
  EXPECT_NE(sent().find("\x1b[?25l"), std::string::npos);
  terminal_->setCursorPosition(23, 0);
  terminal_->setCursorShape(CursorShape::Normal);
  EXPECT_NE(sent().find("\x1b[?25h"), std::string::npos);
}

// Every parameter of every SGR sequence (ESC [ digits and semicolons m) in the bytes.
std::vector<int> sgrParameters(const std::string& bytes) {
  std::vector<int> numbers;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::stringstream parameters(bytes.substr(at + 2, end - at - 2));
    for (std::string value; std::getline(parameters, value, ';');) {
      numbers.push_back(value.empty() ? 0 : std::stoi(value));
    }
  }
  return numbers;
}

struct SequenceCase {
  const char* term;
  const char* bytes;
  int code;
};

// Entries that lack the modified keys (screen) or use their own function keys (linux).
const SequenceCase sequenceCases[] = {
    {"screen", "\x1b[1;5D", key::CtrlLeft},   {"screen", "\x1b[1;5C", key::CtrlRight},
    {"screen", "\x1b[1;5H", key::CtrlHome},   {"screen", "\x1b[1~", key::Home},
    {"screen", "\x1bOH", key::Home},          {"screen", "\x1b[F", key::End},
    {"linux", "\x1b[[A", key::F1},            {"linux", "\x1b[[E", key::F5},
    {"linux", "\x1b[1;5D", key::CtrlLeft},    {"tmux-256color", "\x1b[11~", key::F1},
    {"tmux-256color", "\x1b[H", key::Home},   {"tmux-256color", "\x1bOd", key::CtrlLeft},
};

TEST_F(PtyTerminal, KeySequencesTheEntryLacksAreKnown) {
  for (const SequenceCase& c : sequenceCases) {
    SCOPED_TRACE(std::string(c.term) + " " + (c.bytes + 1));
    terminal_.reset();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    start(c.term);
    type(c.bytes);
    EXPECT_EQ(terminal_->readKey(), c.code);
  }
}

TEST_F(PtyTerminal, AnUnknownSequenceIsDroppedWhole) {
  start("tmux-256color");
  type("\x1b[99;9~a");
  EXPECT_EQ(terminal_->readKey(), 'a');
  EXPECT_NE(sent().find('\a'), std::string::npos) << "refused with the bell";
}

// A press of the left button, its release, the wheel turned up and down, a press of the right
// button; then a key.
constexpr std::string_view SgrReports = "\x1b[<0;5;7M\x1b[<0;5;7m\x1b[<64;80;25M\x1b[<65;1;1M\x1b[<2;3;3Ma";

TEST_F(PtyTerminal, ClicksAndTheWheelComeAsEventsOnACellInTheSgrForm) {
  // xterm's entry has curses ask for the SGR form; tmux's names the old one, and the terminal
  // asks for SGR on top and reads its reports itself.
  for (const char* entry : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(entry);
    restart(entry);
    EXPECT_TRUE(terminal_->mouseReported());
    EXPECT_NE(startBytes_.find("1000h"), std::string::npos) << "reports are asked for";
    EXPECT_NE(startBytes_.find("1006"), std::string::npos) << "in the SGR form";
    type(SgrReports);
    const std::vector<std::optional<MouseEvent>> expected = {
        MouseEvent{MouseAction::Click, 6, 4}, MouseEvent{MouseAction::WheelUp, 24, 79},
        MouseEvent{MouseAction::WheelDown, 0, 0}, std::nullopt};
    for (const auto& event : expected) {
      const InputEvent input = terminal_->readInput();
      EXPECT_EQ(input.mouse, event);
      if (!event) {
        EXPECT_EQ(input.key, 'a');
      }
    }
    EXPECT_EQ(sent().find('\a'), std::string::npos) << "no report is refused as a key";
    type(SgrReports);
    EXPECT_TRUE(terminal_->keyReady());
    EXPECT_EQ(terminal_->readKey(), 'a') << "reading keys drops the events before them";
  }
}

TEST_F(PtyTerminal, WithoutTheMouseAReportIsDroppedQuietlyAndNothingIsAskedFor) {
  // A report may come all the same, from a program that left the mouse on: none of its bytes may
  // pass for keys (its M would bookmark the page).
  for (const char* entry : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(entry);
    restart(entry, false);
    EXPECT_FALSE(terminal_->mouseReported());
    EXPECT_EQ(startBytes_.find("\x1b[?1000"), std::string::npos);
    EXPECT_EQ(startBytes_.find("\x1b[?1006"), std::string::npos);
    type(SgrReports);
    EXPECT_EQ(terminal_->readInput().key, 'a');
    EXPECT_FALSE(terminal_->inputReady());
    EXPECT_EQ(sent().find('\a'), std::string::npos);
  }
  // An entry that tells of no mouse gets no mouse sequence, even when the mouse is wanted.
  restart("vt100");
  EXPECT_FALSE(terminal_->mouseReported());
  EXPECT_EQ(startBytes_.find("\x1b[?10"), std::string::npos);
}

TEST_F(PtyTerminal, TheMouseIsSwitchedOffWhenTheTerminalIsHandedOverAndAtTheEnd) {
  start("tmux-256color");
  terminal_->handOver();
  const std::string handedOver = sent();
  EXPECT_NE(handedOver.find("\x1b[?1000l"), std::string::npos) << handedOver;
  EXPECT_NE(handedOver.find("\x1b[?1006l"), std::string::npos) << handedOver;
  terminal_->takeBack();
  const std::string takenBack = sent();
  EXPECT_NE(takenBack.find("\x1b[?1006h"), std::string::npos) << takenBack;
  terminal_.reset();
  const std::string atEnd = sent();
  EXPECT_NE(atEnd.find("\x1b[?1000l"), std::string::npos) << atEnd;
  EXPECT_NE(atEnd.find("\x1b[?1006l"), std::string::npos) << atEnd;
}

TEST_F(PtyTerminal, KeyReadyNeverTakesTheKey) {
  start("tmux-256color");
  EXPECT_FALSE(terminal_->keyReady());
  type("\x1bOPq");
  EXPECT_TRUE(terminal_->keyReady());
  EXPECT_TRUE(terminal_->keyReady());
  EXPECT_EQ(terminal_->readKey(), key::F1);
  EXPECT_EQ(terminal_->readKey(), 'q');
  EXPECT_FALSE(terminal_->keyReady());
}

TEST_F(PtyTerminal, AnEndSignalEndsTheWaitForAKey) {
  start("tmux-256color");
  EXPECT_FALSE(terminal_->endRequested());
  std::raise(SIGHUP);
  EXPECT_EQ(terminal_->readKey(), 0);
  EXPECT_TRUE(terminal_->endRequested());
  EXPECT_EQ(endSignal(), SIGHUP);
  EXPECT_EQ(terminal_->readKey(), 0) << "and every later one";
}

TEST_F(PtyTerminal, AClosedTerminalEndsTheWaitForAKey) {
  start("tmux-256color");
  close(master_);
  master_ = -1;
  EXPECT_EQ(terminal_->readKey(), 0);
  EXPECT_TRUE(terminal_->endRequested());
}

TEST_F(PtyTerminal, WaitTicksWaitsOnTheClock) {
  start("tmux-256color");
  const auto begin = std::chrono::steady_clock::now();
  terminal_->waitTicks(5);
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(274));
}

// Every update leaves the terminal in curses' own grey on black, so text in 07h, the commonest
// attribute, goes out with no colour change; a highlight pays for its own colours only.
TEST_F(PtyTerminal, GreyOnBlackTextNeedsNoColourChange) {
  start("tmux-256color");
  ScreenImage image = filled(' ', 0x07);
  terminal_->refreshRows(image, 0, ScreenRows);
  sent();
  for (int column = 10; column < 20; ++column) image.character(0, column) = 'x';
  terminal_->refreshRows(image, 0, 1);
  const std::string plain = sent();
  EXPECT_NE(plain.find("xxxxxxxxxx"), std::string::npos) << plain;
  EXPECT_TRUE(sgrParameters(plain).empty()) << plain;

  for (int column = 10; column < 20; ++column) image.attribute(0, column) = 0x70;
  terminal_->refreshRows(image, 0, 1);
  const std::string highlighted = sent();
  const std::vector<int> colours = sgrParameters(highlighted);
  EXPECT_NE(std::find(colours.begin(), colours.end(), 30), colours.end()) << highlighted;
  EXPECT_NE(std::find(colours.begin(), colours.end(), 47), colours.end()) << highlighted;
}

TEST_F(PtyTerminal, MonochromeSendsNoColours) {
  start("tmux-256color", MonochromeTextMode);
  ScreenImage image = filled('m', 0x1E);
  terminal_->refreshRows(image, 0, ScreenRows);
  const std::string bytes = sent();
  bool bold = false;
  for (const int number : sgrParameters(bytes)) {
    EXPECT_FALSE((number >= 30 && number <= 49) || (number >= 90 && number <= 107))
        << "colour " << number;
    bold = bold || number == 1;
  }
  EXPECT_TRUE(bold) << "bright is bold";
}

// On a sequenced-packet socket every write the terminal layer makes arrives as one message, so the
// writes of an update can be counted. A terminal reading them draws each one as it comes.
class CursesTerminalWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);  // a socket has no window size
    setenv("COLUMNS", "80", 1);
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, sockets_), 0);
  }

  void TearDown() override {
    terminal_.reset();
    unsetenv("LINES");
    unsetenv("COLUMNS");
    close(sockets_[0]);
    close(sockets_[1]);
    close(master_);
    close(slave_);
  }

  void start(const std::string& type) {
    CursesOptions options;
    options.terminalType = type;
    options.inputFd = slave_;
    options.outputFd = sockets_[0];
    terminal_ = std::make_unique<CursesTerminal>(options);
  }

  // The writes made since the last call, one string each.
  std::vector<std::string> writesWaiting() {
    std::vector<std::string> writes;
    char buffer[65536];
    for (ssize_t n; (n = recv(sockets_[1], buffer, sizeof buffer, 0)) > 0;) {
      writes.emplace_back(buffer, static_cast<std::size_t>(n));
    }
    return writes;
  }

  int master_ = -1;
  int slave_ = -1;
  int sockets_[2] = {-1, -1};
  std::unique_ptr<CursesTerminal> terminal_;
};

TEST_F(CursesTerminalWrites, AWholeScreenGoesOutInOneWriteNotOnePerRow) {
  start("tmux-256color");
  writesWaiting();
  ScreenImage image;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      image.character(row, column) = column < 6 ? static_cast<std::uint8_t>('a' + row) : ' ';
      image.attribute(row, column) = column == 0 ? 0x70 : 0x07;
    }
  }
  terminal_->refreshRows(image, 0, ScreenRows);
  // Curses' cursor and the terminal's are put home first (a repaint cannot trust where another
  // program left them), then the screen goes out.
  EXPECT_LE(writesWaiting().size(), 3u);
  image.character(3, 2) = 'X';
  image.character(20, 2) = 'Y';
  terminal_->refreshRows(image, 0, ScreenRows - 1);
  EXPECT_EQ(writesWaiting().size(), 1u);
}

// What a person waits for at the start: the first page reaches the terminal in one write, which
// also clears the screen in 07h's colours, and it is not cleared and sent a second time. A later
// whole refresh still clears what another program may have left.
TEST_F(CursesTerminalWrites, TheFirstPageIsOneWriteWithTheClearing) {
  start("xterm-256color");  // clears with ESC [ H ESC [ 2 J, grey on black is ESC [ 37 m ESC [ 40 m
  writesWaiting();
  ScreenImage image;
  for (int cell = 0; cell < ScreenCells; ++cell) {
    image.bytes[2 * cell] = '.';
    image.bytes[2 * cell + 1] = 0x07;
  }
  terminal_->refreshRows(image, 0, ScreenRows);
  const std::vector<std::string> first = writesWaiting();
  ASSERT_EQ(first.size(), 1u);
  const std::string_view greyClearing = "\x1b[37m\x1b[40m\x1b[H\x1b[2J";
  const std::size_t clearing = first[0].find(greyClearing);
  ASSERT_NE(clearing, std::string::npos) << first[0];
  EXPECT_EQ(first[0].find("\x1b[2J", clearing + greyClearing.size()), std::string::npos) << first[0];
  EXPECT_GT(first[0].find(std::string(ScreenColumns, '.')), clearing) << first[0];
  terminal_->refreshRows(image, 0, ScreenRows);
  std::string again;
  for (const std::string& write : writesWaiting()) again += write;
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos) << again;
}

}  // namespace
}  // namespace platform

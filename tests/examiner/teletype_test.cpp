// The terminal teletype on a pseudo-terminal: the bytes it sends, the modes it sets and puts back,
// and the keys typed at it, typed ahead of the reads as a quick typist or a paste types them.
#include "platform/terminal/teletype.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

namespace {

using platform::TerminalTeletype;

// Both ends of a pseudo-terminal in one object. The teletype under test gets the slave as its
// terminal, while the test plays the user and the display at the master. The slave stays open here
// for the object's whole life, so output can still be read and modes inspected after a teletype is
// gone.
class Pty {
 public:
  // The slave can be opened only after grantpt and unlockpt. A failed step leaves slave_ at -1,
  // which ok() reports. O_NOCTTY keeps the pair from becoming the test's controlling terminal.
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }

  void type(std::string_view keys) const { ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }
  // What the terminal received, read until nothing more comes for a moment.
  std::string received() const {
    std::string bytes;
    pollfd ready{master_, POLLIN, 0};
    // A silence of 100 ms counts as the end, because a read on the open terminal would otherwise
    // block once the output is used up.
    while (::poll(&ready, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  termios modes() const {
    termios modes{};
    ::tcgetattr(slave_, &modes);
    return modes;
  }
 private:
  int master_ = -1;
  int slave_ = -1;
};

// Compares the four flag words and the control characters one by one; line speeds are left out.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

class TerminalTeletypeTest : public testing::Test {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so no test works with a missing
  // terminal.
  void SetUp() override { ASSERT_TRUE(pty.ok()); }
  // The line read, ended by typing Enter if the read has not ended within a few seconds, so that
  // a read that lost its keys fails instead of hanging.
  std::optional<std::string> readLine(TerminalTeletype& teletype, std::size_t maxLength = 127) {
    // The read runs on a second thread so that this one can time it. If three seconds pass, the
    // failure is recorded and an Enter typed, which lets the read finish; otherwise get() would
    // wait for ever.
    auto line = std::async(std::launch::async, [&] { return teletype.readLine(maxLength); });
    if (line.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
      ADD_FAILURE() << "the line read waits for keys that were typed already";
      pty.type("\r");
    }
    return line.get();
  }
  Pty pty;
};

TEST_F(TerminalTeletypeTest, EveryByteButTheFourTeletypeControlsIsSentAsAGlyph) {
  {
    // The inner block ends the teletype before the output is collected, so whatever it sends on
    // closing is checked too. Other tests here use the same form.
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    for (int byte = 0; byte < 256; ++byte) {
      if (byte != 7 && byte != 8 && byte != 10 && byte != 13) teletype.putCharacter(static_cast<std::uint8_t>(byte));
    }
  }
  const std::string sent = pty.received();
  // The bytes must be unsigned: as signed chars the UTF-8 bytes from 0x80 up would be negative and
  // fail the first check.
  for (unsigned char c : sent) {
    EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "control byte " << int(c);
    EXPECT_NE(c, 0x7F);
  }
  // 252 glyphs: three full rows, each followed by the move to the next row, and 12 more.
  EXPECT_EQ(sent.substr(0, 12), "\x20\xE2\x98\xBA\xE2\x98\xBB\xE2\x99\xA5\xE2\x99");
  EXPECT_NE(sent.find("\xE2\x86\x90"), std::string::npos);  // ESC shows as its arrow
  EXPECT_NE(sent.find("\xE2\x94\x8C"), std::string::npos);  // DAh, the frame corner
  std::size_t rowEnds = 0;
  for (std::size_t at = sent.find("\r\n"); at != std::string::npos; at = sent.find("\r\n", at + 1)) ++rowEnds;
  EXPECT_EQ(rowEnds, 3u);
}

TEST_F(TerminalTeletypeTest, LineFeedAndCarriageReturnGoOutUnprocessed) {
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    for (char c : std::string("a\nb\rc\a")) teletype.putCharacter(static_cast<std::uint8_t>(c));
    teletype.putCharacter('\b');
    teletype.putCharacter('\r');
    teletype.putCharacter('\b');  // at column 1 a backspace does nothing
  }
  // The line feed arrives without an added carriage return, and the last backspace, at column 1,
  // sends nothing.
  EXPECT_EQ(pty.received(), "a\nb\rc\a\b\r");
}

TEST_F(TerminalTeletypeTest, AsciiGlyphsWhereTheLocaleCannotShowCp437) {
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), false);
    for (int byte : {0xDA, 0xC4, 0xBF, int{'x'}, 0x01, 0x1B}) teletype.putCharacter(static_cast<std::uint8_t>(byte));
  }
  // Frame corners become plus signs, the edge a minus and ESC a less-than sign; the face of code 1
  // has no likeness and becomes a question mark.
  EXPECT_EQ(pty.received(), "+-+x?<");
}

TEST_F(TerminalTeletypeTest, ColumnEightyMovesToTheNextRowAtOnce) {
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    for (int i = 0; i < 80; ++i) teletype.putCharacter('a');
    teletype.putCharacter('\n');
    teletype.putCharacter('\r');
  }
  // The first CR LF is sent by the 80th character itself. The line feed and carriage return that
  // follow are the ones the test put, so none is swallowed after the wrap.
  EXPECT_EQ(pty.received(), std::string(80, 'a') + "\r\n\n\r");
}

TEST_F(TerminalTeletypeTest, ClearAndMoveAreTheOnlySequencesAndStayOnTheScreen) {
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    teletype.clearScreen();
    teletype.moveCursor(13, 57);
    // Row 99 is held to 25 and column 0 raised to 1, as the last sequence shows.
    teletype.moveCursor(99, 0);
  }
  EXPECT_EQ(pty.received(), "\x1b[H\x1b[2J\x1b[13;57H\x1b[25;1H");
}

TEST_F(TerminalTeletypeTest, ModesAreRawDuringTheQuizAndRestoredAfter) {
  const termios before = pty.modes();
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    // Read while the teletype lives, since its destructor puts the old modes back.
    const termios during = pty.modes();
    EXPECT_FALSE(during.c_oflag & OPOST);
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO | ISIG));
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
}

TEST_F(TerminalTeletypeTest, LineIsEchoedAndEditedByTheQuizWhileKeysStayRaw) {
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    pty.type("3x\x7f\r");
    EXPECT_EQ(readLine(teletype), std::optional<std::string>("3"));
    EXPECT_FALSE(pty.modes().c_lflag & (ICANON | ECHO));
  }
  // The DEL key rubs out the x by stepping back, writing a space and stepping back again; Enter is
  // echoed as CR LF.
  EXPECT_EQ(pty.received(), "3x\b \b\r\n");
}

// The two UTF-8 bytes typed first become the single byte 0x82. The limit counts bytes after this
// change, which leaves room for 126 of the 130 letters.
TEST_F(TerminalTeletypeTest, TypedLineBecomesCp437AndIsCutTo127) {
  TerminalTeletype teletype(pty.slave(), pty.slave(), true);
  pty.type("\xC3\xA9" + std::string(130, 'a') + "\r");
  EXPECT_EQ(readLine(teletype), std::optional<std::string>("\x82" + std::string(126, 'a')));
}

// With ISIG off the terminal passes Ctrl-C on as byte 3 and raises no signal, so the teletype
// itself must end the read. The line gives nullopt, not the "12" typed so far, and the key wait
// gives false.
TEST_F(TerminalTeletypeTest, CtrlCEndsALineReadAndAKeyWait) {
  TerminalTeletype teletype(pty.slave(), pty.slave(), true);
  pty.type("12\x03");
  EXPECT_EQ(readLine(teletype), std::nullopt);
  EXPECT_NE(pty.received().find("12^C"), std::string::npos);
  pty.type("\x03");
  EXPECT_FALSE(teletype.waitAnyKey());
}

TEST_F(TerminalTeletypeTest, KeysTypedAheadWaitForTheirTurnAndArrowsAreNoText) {
  {
    TerminalTeletype teletype(pty.slave(), pty.slave(), true);
    // In order: x for the first wait, a line "2", Up for the second wait, then a line in which
    // Left, Delete and F1 surround the 7 and leave no trace in the text or the echo.
    pty.type("x2\r\x1b[A\x1b[D7\x1b[3~\x1bOP\r");
    EXPECT_TRUE(teletype.waitAnyKey());
    EXPECT_EQ(readLine(teletype), std::optional<std::string>("2"));
    EXPECT_TRUE(teletype.waitAnyKey());  // Up, all three of its bytes
    EXPECT_EQ(readLine(teletype), std::optional<std::string>("7"));
  }
  EXPECT_EQ(pty.received(), "2\r\n7\r\n");
}

// The writing end is closed before the reads begin, so the teletype meets the end of its input
// after "last". That final line has no line end and is still returned, cut to 3 characters; the t
// is dropped with it, and the next read gives nullopt.
TEST(TerminalTeletypePlainInput, KeysAndLinesComeFromAPipeAndEndWithIt) {
  int input[2];
  int output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  // The length 3 is needed because the literal holds a NUL, where the string would otherwise stop.
  const std::string script = std::string("k\0\x48", 3) + "my answer\r\nlast";
  ASSERT_EQ(::write(input[1], script.data(), script.size()), ssize_t(script.size()));
  ::close(input[1]);
  {
    TerminalTeletype teletype(input[0], output[1], true);
    EXPECT_TRUE(teletype.waitAnyKey());
    EXPECT_TRUE(teletype.waitAnyKey());  // 0 and its scan code are one key
    EXPECT_EQ(teletype.readLine(127), std::optional<std::string>("my answer"));
    EXPECT_EQ(teletype.readLine(3), std::optional<std::string>("las"));
    EXPECT_EQ(teletype.readLine(127), std::nullopt);
    EXPECT_FALSE(teletype.waitAnyKey());
  }
  ::close(output[1]);
  char buffer[256];
  const ssize_t n = ::read(output[0], buffer, sizeof buffer);
  ::close(input[0]);
  ::close(output[0]);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "my answer\r\nlas\r\n");
}

TEST(TypedTextToCp437, CharactersOfTheCodePageBecomeTheirBytes) {
  EXPECT_EQ(platform::typedTextToCp437("abc 1"), "abc 1");
  EXPECT_EQ(platform::typedTextToCp437("\xC3\xA9\xE2\x98\xBA\xE2\x94\x8C"), "\x82\x01\xDA");
  // One question mark stands for each whole character, not for each of its three or four bytes.
  EXPECT_EQ(platform::typedTextToCp437("\xE2\x82\xAC\xF0\x9F\x98\x80"), "??");  // not in CP437
  EXPECT_EQ(platform::typedTextToCp437("\xFF\xC3"), "\xFF\xC3");             // not UTF-8
}

// One way for a child to end: the signal it gets and whether it was started with that signal
// ignored.
struct Ending {
  int signal;
  bool ignoredByParent;  // the parent told the quiz to ignore it, as nohup does
};

// Runs in the forked child and never returns. The signal must be ignored before the teletype is
// made, so that it starts in that state as a real child of such a parent would. An ignored signal
// lets raise return, the teletype then closes normally and the child exits with 0.
void endChildWith(int terminal, Ending how) {
  if (how.ignoredByParent) ::signal(how.signal, SIG_IGN);
  {
    TerminalTeletype teletype(terminal, terminal, true);
    if (how.signal == SIGABRT) std::abort();
    ::raise(how.signal);
  }
  ::_exit(0);
}

// The modes belong to the terminal and not to a process, so the parent can see what the child left
// behind.
TEST_F(TerminalTeletypeTest, SignalThatEndsTheProgramRestoresTheModesFirst) {
  const termios before = pty.modes();
  const Ending endings[] = {{SIGTERM, false}, {SIGHUP, false},  {SIGINT, false},       {SIGQUIT, false},
                            {SIGABRT, false}, {SIGUSR1, false}, {SIGALRM, false},      {SIGPIPE, false},
                            {SIGTRAP, false}, {SIGBUS, false},  {SIGRTMIN + 3, false}, {SIGHUP, true}};
  for (const Ending& how : endings) {
    SCOPED_TRACE("signal " + std::to_string(how.signal) + (how.ignoredByParent ? " ignored" : ""));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) endChildWith(pty.slave(), how);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (how.ignoredByParent) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      // The child must die of the signal itself; an ordinary exit after the clean-up would hide
      // the cause from its parent.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == how.signal);
    }
    EXPECT_TRUE(sameModes(pty.modes(), before));
  }
}

// Polls the modes of the terminal until they are as wanted or a few seconds have passed.
bool modesBecome(const Pty& pty, bool raw) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    // ICANON being off is taken as the sign of the quiz's modes, on as the sign of the shell's.
    if (((pty.modes().c_lflag & ICANON) == 0) == raw) return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

TEST_F(TerminalTeletypeTest, StopFromOutsideGivesTheShellItsModesUntilContinued) {
  const termios before = pty.modes();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own with its parent outside, so the stop is not discarded as it is for an
    // orphaned group.
    ::setpgid(0, 0);
    bool taken = false;
    {
      TerminalTeletype teletype(pty.slave(), pty.slave(), true);
      taken = teletype.waitAnyKey();
    }
    ::_exit(taken ? 0 : 1);
  }
  // Waits until the child has set its modes; a stop sent earlier could arrive before the teletype
  // was there to act on it.
  ASSERT_TRUE(modesBecome(pty, true));
  ::kill(child, SIGTSTP);
  int status = 0;
  // WUNTRACED makes waitpid return when the child stops; without it the call would wait for the
  // child's end, which needs a key not yet typed.
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(sameModes(pty.modes(), before)) << "the shell's modes while the quiz is stopped";
  ::kill(child, SIGCONT);
  EXPECT_TRUE(modesBecome(pty, true)) << "the quiz's modes again once continued";
  // Typed after the quiz's modes are back, because in the shell's line mode a lone x would be held
  // until Enter.
  pty.type("x");
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the key after the stop is taken";
  EXPECT_TRUE(sameModes(pty.modes(), before));
}

}  // namespace

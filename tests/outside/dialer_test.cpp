// The dialogue with a modem played on a pseudo-terminal, on a clock that moves only when the
// dialer waits.
#include "viewer/outside/dialer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/terminal/memory_terminal.h"
#include "tests/outside/fake_clock.h"
#include "tests/outside/pty_modem.h"
#include "tests/support/temp_directory.h"

namespace {

using testing_support::FakeClock;
using testing_support::ModemScript;
using testing_support::PtyModem;

// All that the modem receives in a call that goes well. AT V0, AT and the dial command are
// commands 0, 1 and 2 in a ModemScript; AT H0 follows only after the message box has had its key.
const std::string FullCall = "AT V0\rAT\rAT D T 555-12;\rAT H0\r";

// Lets a test look at the world while the dialer waits for a key, with the port open.
class KeyWatchTerminal : public platform::MemoryTerminal {
 public:
  std::function<void()> onKey;
  int readKey() override {
    // The hook runs before the key is taken, so it sees the call halted at its message box: the
    // port is still open and AT H0 has not been sent.
    if (onKey) onKey();
    return MemoryTerminal::readKey();
  }
};

// The reader, the modem and the dialer's state share one fake clock. The modem holds it by
// reference and is declared after it, so the modem's thread is joined before the fixture lets go
// of the clock.
class DialerTest : public ::testing::Test {
 protected:
  KeyWatchTerminal terminal;
  viewer::Viewer viewer{terminal};
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::unique_ptr<PtyModem> modem;
  viewer::outside::Modem state;

  // Can be called again within a test: it puts a new modem on COM1 and runs initModem afresh. COM2
  // leads nowhere until a test changes it.
  void plugIn(ModemScript script = {}) {
    modem = std::make_unique<PtyModem>(std::move(script), *clock);
    state.devices = {modem->device(), "/nonexistent/ttyS1"};
    state.clock = clock;
    // The modem is a thread of this test: on a busy machine its echo may take longer than a
    // real modem's would.
    state.echoWait = 100;
    viewer::outside::initModem(viewer, state);
  }
  // Dials with a key ready for the message box, and gives the real time the call took.
  std::chrono::milliseconds dial(std::string_view number) {
    // The key must be queued before the call, since dialNumber returns only after its message box
    // has read one. A call that ends without a message leaves the key in the queue.
    terminal.pressKey(' ');
    const auto start = std::chrono::steady_clock::now();
    viewer::outside::dialNumber(viewer, state, number);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
  // The message box's text at the first key read, or "" when no key was read.
  std::string messageShown() const {
    if (terminal.displaysAtKeys().empty()) return "";
    const std::string row = terminal.rowTextAtKey(0, 12);
    const std::size_t end = row.find(" -- HIT ANY KEY");
    // A blank cell may read as a space or as a zero byte. The length 2 is given because the
    // literal alone would end at its zero.
    const std::size_t start = row.find_first_not_of(std::string(" \0", 2));
    // The first character found and the one after it are skipped, and the text stops before the
    // prompt. A row without the prompt comes back whole, so a failed comparison shows what was
    // there.
    return end == std::string::npos ? row : row.substr(start + 2, end - start - 2);
  }
};

// The moments on the clock at which each command's first and last characters arrived.
std::vector<std::pair<std::int64_t, std::int64_t>> commandTimes(const std::vector<PtyModem::ReceivedByte>& bytes) {
  std::vector<std::pair<std::int64_t, std::int64_t>> times;
  bool lineStart = true;
  for (const auto& received : bytes) {
    // The first byte after a carriage return opens a new pair and each later byte only moves its
    // end. As lineStart begins true, a pair exists before back() is used.
    if (lineStart) times.emplace_back(received.hundredths, received.hundredths);
    times.back().second = received.hundredths;
    lineStart = received.byte == '\r';
  }
  return times;
}

TEST_F(DialerTest, ACallSendsItsCommandsInOrderEachAfterASecondOfSilence) {
  plugIn();
  viewer.settings.areaCode = "617";
  std::int64_t messageAt = -1;
  terminal.onKey = [&] { messageAt = clock->hundredths(); };
  dial("617 555-12");

  EXPECT_EQ(modem->bytes(), FullCall);
  // A second before each command, none inside one; three seconds of dialling, then the key.
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {{100, 100}, {200, 200}, {300, 300}, {700, 700}};
  // The dial command goes out at 300, three seconds of dialling bring the message at 600, and one
  // more second of silence puts AT H0 at 700. Equal numbers in a pair mean that no wait fell
  // between the characters of that command.
  EXPECT_EQ(commandTimes(modem->received()), expected);
  EXPECT_EQ(messageAt, 600);
  EXPECT_EQ(messageShown(), "pick up the handset");
  EXPECT_EQ(terminal.rowTextAtKey(0, 24).find("Please Wait"), std::string::npos);
  // The one key queued by dial() was used, so the call read exactly one.
  EXPECT_EQ(terminal.keysLeft(), 0);
}

TEST_F(DialerTest, EachCharacterIsSentOnlyAfterItsEcho) {
  ModemScript slow;
  // The delay is what makes the check possible: after sleeping, the modem looks whether another
  // character is already waiting, and counts it as sent too early. Without a delay it doesn't look
  // at all.
  slow.echoDelay = std::chrono::milliseconds(15);
  plugIn(slow);
  viewer.settings.dialMethod = 'P';
  dial("555-12");
  EXPECT_EQ(modem->bytes(), "AT V0\rAT\rAT D P 555-12;\rAT H0\r");
  EXPECT_EQ(modem->sentBeforeEcho(), 0);
}

TEST_F(DialerTest, MisbehavingModemsEndTheCallAtOnceWithTheRightMessage) {
  struct Case {
    const char* name;
    std::function<void(ModemScript&)> script;
    std::string bytes;
    std::string message;  // "" for none
  };
  const std::string reset = "Can't reset modem";
  // Trouble up to the answer to AT V0 ends in the reset message; trouble from the next command on
  // ends the call silently. The answer may hold its 0 as late as the fifth character: "43210"
  // passes, "432140" has it sixth and fails. A modem that vanishes at command n doesn't record
  // that command's first byte, so the bytes stop at the carriage return before it.
  const std::vector<Case> cases = {
      {"echoes nothing", [](ModemScript& s) { s.echoes = [](int) { return false; }; }, "A", reset},
      {"answers garbage", [](ModemScript& s) { s.replyInsteadOfEcho = "\x95"; }, "A", reset},
      {"floods the line",
       [](ModemScript& s) {
         s.flood = true;
         // With the echo off, the garbage is all that comes back for the A.
         s.echoes = [](int) { return false; };
       },
       "A", reset},
      {"gone before the first command", [](ModemScript& s) { s.vanishAtCommand = 0; }, "", reset},
      {"no 0 in five characters",
       [](ModemScript& s) { s.answer = [](int command) { return command == 0 ? "432140" : "0\r"; }; },
       "AT V0\r", reset},
      {"0 as the fifth character",
       [](ModemScript& s) { s.answer = [](int command) { return command == 0 ? "43210" : "0\r"; }; }, FullCall,
       "pick up the handset"},
      {"silent after the echo", [](ModemScript& s) { s.answer = [](int) { return ""; }; }, "AT V0\r", reset},
      {"dial command not echoed", [](ModemScript& s) { s.echoes = [](int command) { return command != 2; }; },
       "AT V0\rAT\rA", ""},
      {"gone after the reset", [](ModemScript& s) { s.vanishAtCommand = 1; }, "AT V0\r", ""},
      {"gone at the dial command", [](ModemScript& s) { s.vanishAtCommand = 2; }, "AT V0\rAT\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.onKey = nullptr;
    ModemScript script;
    c.script(script);
    plugIn(script);
    // Short enough that a missing echo ends the call well within its second.
    state.echoWait = 30;
    // The terminal is shared by all the cases, so beeps and key reads are compared with their
    // counts before this call.
    const int beepsBefore = terminal.beeps();
    const std::size_t keysBefore = terminal.displaysAtKeys().size();
    const auto took = dial("555-12");
    // A second of silence before the first command is on the fake clock; what is left is real.
    EXPECT_LT(took.count(), 1200);
    EXPECT_EQ(modem->bytes(), c.bytes);
    if (c.message.empty()) {
      EXPECT_EQ(terminal.beeps(), beepsBefore);
      EXPECT_EQ(terminal.displaysAtKeys().size(), keysBefore);
      // Without this the unused key would stay queued and answer a message box in a later case.
      terminal.readKey();  // the key nobody asked for
    } else {
      ASSERT_EQ(terminal.displaysAtKeys().size(), keysBefore + 1);
      EXPECT_NE(terminal.rowTextAtKey(keysBefore, 12).find(c.message + " -- HIT ANY KEY"), std::string::npos);
    }
    EXPECT_EQ(terminal.rowText(24).find("Please Wait"), std::string::npos);
  }
}

// Compares field by field, not as raw memory, because a termios may hold padding or fields that
// don't matter here. The speeds are read through their own functions, as POSIX leaves open where
// they are stored.
bool sameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

TEST_F(DialerTest, ThePortIsRawAtItsOwnSpeedDuringTheCallAndAsItWasAfter) {
  plugIn();
  termios found{};
  ASSERT_EQ(tcgetattr(modem->slave(), &found), 0);
  // Switches on what a raw line must have off, so that the checks during the call can't pass
  // merely because the line was raw already.
  found.c_iflag |= ICRNL | IXON | IXOFF;
  found.c_oflag |= OPOST | ONLCR;
  found.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
  found.c_cflag = (found.c_cflag & ~CSIZE) | CS7 | PARENB;
  cfsetispeed(&found, B2400);
  cfsetospeed(&found, B2400);
  ASSERT_EQ(tcsetattr(modem->slave(), TCSANOW, &found), 0);
  // Read back because tcsetattr reports success when even one of the changes was made: the
  // baseline must be what the line really took.
  ASSERT_EQ(tcgetattr(modem->slave(), &found), 0);

  dial("555-12");
  EXPECT_EQ(modem->bytes(), FullCall);

  // Both ends see one set of line settings, so the modem could take this copy when the first byte
  // came, while the dialer had the port open.
  const termios during = modem->modeAtFirstByte();
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(during.c_iflag & (ICRNL | IXON | IXOFF), 0u);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  // Character size and parity stay as found; only the processing of input and output is switched
  // off.
  EXPECT_EQ(during.c_cflag & (CSIZE | PARENB), found.c_cflag & (CSIZE | PARENB));
  EXPECT_EQ(cfgetospeed(&during), B2400);

  termios after{};
  ASSERT_EQ(tcgetattr(modem->slave(), &after), 0);
  EXPECT_TRUE(sameMode(after, found));
}

// How many of the descriptors listed in a /proc/PID/fd listing lead to device.
int descriptorsOf(const std::string& listing, const std::string& device) {
  int count = 0;
  // The line break after the name keeps /dev/pts/1 from matching /dev/pts/12.
  for (std::size_t at = listing.find("-> " + device + "\n"); at != std::string::npos;
       at = listing.find("-> " + device + "\n", at + 1)) {
    ++count;
  }
  return count;
}

std::string commandOutput(const char* command) {
  std::string output;
  FILE* child = popen(command, "r");
  if (!child) return output;
  char buffer[512];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
  pclose(child);
  return output;
}

TEST_F(DialerTest, ThePortReachesNoChildAndIsClosedAfterTheCall) {
  plugIn();
  // The process number is written out because /proc/self would mean the ls that reads it. The
  // second listing below uses just that, to see what a child inherits.
  const std::string ours = "ls -l /proc/" + std::to_string(getpid()) + "/fd/";
  int heldDuringCall = -1;
  int inChild = -1;
  terminal.onKey = [&] {
    heldDuringCall = descriptorsOf(commandOutput(ours.c_str()), modem->device());
    inChild = descriptorsOf(commandOutput("ls -l /proc/self/fd/"), modem->device());
  };
  dial("555-12");
  EXPECT_EQ(heldDuringCall, 2);  // the test's own and the dialer's
  EXPECT_EQ(inChild, 0);
  // Only the test's own hold on the slave side is left.
  EXPECT_EQ(descriptorsOf(commandOutput(ours.c_str()), modem->device()), 1);
}

TEST_F(DialerTest, NumbersThatCannotBeDialledAreRefusedWithoutOpeningThePort) {
  plugIn();
  const std::string tooLong = "Number too long to dial: at most 70 characters";
  const std::string undiallable = "Number holds a character that can't be dialled";
  const std::pair<std::string, std::string> cases[] = {
      {std::string(71, '5'), tooLong},
      {std::string(100000, '5'), tooLong},
      {"555\rAT Z", undiallable},
      {"555;H0", undiallable},
      {std::string("555\0" "1", 5), undiallable},
  };
  for (const auto& [number, message] : cases) {
    dial(number);
    ASSERT_FALSE(terminal.displaysAtKeys().empty());
    EXPECT_NE(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 12).find(message), std::string::npos);
  }
  EXPECT_EQ(modem->bytes(), "");

  // The limit holds for the number dialled: the area code's removal can bring a number under it.
  viewer.settings.areaCode = "617";
  const std::string local(70, '5');
  // 74 characters as written, but 70 once "617 " is gone, so the length must be checked after the
  // removal.
  dial("617 " + local);
  EXPECT_EQ(modem->bytes(), "AT V0\rAT\rAT D T " + local + ";\rAT H0\r");
}

TEST_F(DialerTest, NoSuchPortNamesThePortTheSettingsName) {
  testing_support::TempDirectory dir;
  const std::string notATerminal = dir.write("ttyS0", "");
  struct Case {
    const char* name;
    std::string com1;
    int comPort;
    std::string message;
  };
  // COM2 has a working modem in every case. The first case is refused all the same because COM1 is
  // missing, yet its message names the port in the settings.
  const Case cases[] = {
      {"no COM1, settings on COM2", "/nonexistent/ttyS0", 1, "COM2: No such port"},
      {"no COM1", "/nonexistent/ttyS0", 0, "COM1: No such port"},
      {"COM1 is not a terminal", notATerminal, 0, "COM1: No such port"},
      {"/dev/null is not a terminal", "/dev/null", 0, "COM1: No such port"},
  };
  plugIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the port of the case before, so that initModem runs with COM1 in the settings each
    // time.
    viewer.settings.comPort = 0;
    state.devices = {c.com1, modem->device()};
    viewer::outside::initModem(viewer, state);
    viewer.settings.comPort = c.comPort;
    dial("555-12");
    EXPECT_NE(terminal.rowTextAtKey(terminal.displaysAtKeys().size() - 1, 12).find(c.message + " -- HIT ANY KEY"),
              std::string::npos);
  }
  EXPECT_EQ(modem->bytes(), "");
}

TEST_F(DialerTest, WithCom1ThereTheCallRunsOnThePortTheSettingsName) {
  plugIn();
  PtyModem com2({}, *clock);
  // Set after initModem has run, so this also requires the path to be looked up when the call is
  // made.
  state.devices[1] = com2.device();
  viewer.settings.comPort = 1;
  dial("555-12");
  EXPECT_EQ(com2.bytes(), FullCall);
  EXPECT_EQ(modem->bytes(), "");
}

}  // namespace

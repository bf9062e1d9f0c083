// A telephone link followed in a running reader, on the real clock: the one test that waits the
// dialogue's seconds out, since those are what a real modem needs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "platform/system/clock.h"
#include "tests/outside/pty_modem.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/outside/outside.h"

namespace {

using std::chrono::milliseconds;
using testing_support::PtyModem;

class TelephoneLinkTest : public testing_support::ViewerTest {
 protected:
  platform::MonotonicClock clock;
  PtyModem modem{{}, clock};

  void SetUp() override {
    setenv("VIEWER_COM1", modem.device().c_str(), 1);
    // The modem is a thread of this test: on a busy machine its echo may take longer than a real
    // modem's would.
    viewer::installOutside(viewer.hooks)->echoWait = 100;
  }
  void TearDown() override { unsetenv("VIEWER_COM1"); }
};

TEST_F(TelephoneLinkTest, DialsWithRealPausesAndTellsTheUserToPickUp) {
  writeDocument("START.TXT", "Call the desk: <tel: 617 555-12>\n");
  start();
  viewer.settings.areaCode = "617";
  const auto start = std::chrono::steady_clock::now();
  press("Enter Space");

  EXPECT_EQ(modem.bytes(), "AT V0\rAT\rAT D T 555-12;\rAT H0\r");
  std::vector<std::chrono::steady_clock::time_point> commandStarts;
  std::chrono::steady_clock::time_point dialEnd{};
  bool lineStart = true;
  for (const PtyModem::ReceivedByte& received : modem.received()) {
    if (lineStart) commandStarts.push_back(received.at);
    if (commandStarts.size() == 3 && received.byte == '\r') dialEnd = received.at;
    lineStart = received.byte == '\r';
  }
  ASSERT_EQ(commandStarts.size(), 4u);
  EXPECT_GE(commandStarts[0] - start, milliseconds(1000));
  EXPECT_GE(commandStarts[1] - commandStarts[0], milliseconds(1000));
  EXPECT_GE(commandStarts[2] - commandStarts[1], milliseconds(1000));
  // Three seconds of dialling, the key, then the second before the hang-up.
  EXPECT_GE(commandStarts[3] - dialEnd, milliseconds(4000));
  EXPECT_NE(terminal.rowTextAtKey(1, 12).find("pick up the handset -- HIT ANY KEY"), std::string::npos);
  EXPECT_EQ(trimmedRow(0), "Call the desk: <tel: 617 555-12>");
}

}  // namespace

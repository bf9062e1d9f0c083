// Keys typed and end requests that arrive while a document is printed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/terminal/key_codes.h"
#include "tests/userfiles/user_files_fixture.h"

namespace testing_support {
namespace {

namespace key = platform::key;
using Result = platform::PrintOutcome::Result;

class PrintStopTest : public UserFilesTest {
 protected:
  PrintStopTest() { writeDocument("START.TXT", "one\ntwo\n"); }
};

TEST_F(PrintStopTest, EscOrCtrlCStopsThePrintingAndOtherKeysAreDropped) {
  struct Case {
    const char* what;
    // Keys that arrive during the print, in order; stops tells whether they should end it.
    std::vector<int> typed;
    bool stops;
  } cases[] = {
      {"Esc", {key::Escape}, true},
      {"Ctrl+C", {key::CtrlC}, true},
      {"a key that means nothing then", {'x'}, false},
      {"Esc after another key", {'x', key::Escape}, true},
      {"no key", {}, false},
  };
  start();
  for (const Case& c : cases) {
    // The keys are typed from within the print, so they meet the check made while it runs and not
    // the command loop.
    whilePrinting = [&] {
      for (const int code : c.typed) terminal.typeAhead(code);
    };
    press("p");
    EXPECT_EQ(printStopAsked, c.stops) << c.what;
    // A key left over would act as a command on the page once the print is done.
    EXPECT_FALSE(terminal.keyReady()) << c.what << ": every key typed then was taken";
  }
}

TEST_F(PrintStopTest, AnEndRequestStopsThePrinting) {
  start();
  // The key script has run out by then, which the memory terminal takes for a hang-up.
  whilePrinting = [&] { terminal.readKey(); };
  press("p");
  EXPECT_TRUE(printStopAsked);
}

TEST_F(PrintStopTest, AStoppedPrintIsNotReportedAndTheStatusRowComesBack) {
  start();
  const platform::ScreenImage before = terminal.display();
  whilePrinting = [&] {
    // Proves the notice was up during the print, so the comparison below shows that it was taken
    // down again.
    EXPECT_NE(row(24).find("Please Wait"), std::string::npos);
    terminal.typeAhead(key::Escape);
  };
  printOutcome = {Result::Stopped, "lpr", 0, ""};
  press("p");
  EXPECT_TRUE(printStopAsked);
  EXPECT_EQ(terminal.display(), before);
  // Looks at the display of every key read, not just the last, so a message that was shown and
  // then cleared would be found too.
  for (std::size_t at = 0; at < terminal.displaysAtKeys().size(); ++at) EXPECT_EQ(messageAt(at), "");
}

}  // namespace
}  // namespace testing_support

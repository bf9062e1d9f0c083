// A reader with the user-file hooks installed, a printer that keeps what it is given, and a switch
// that makes chosen steps of writing a file fail.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/viewer_fixture.h"
#include "viewer/userfiles/user_files.h"

namespace testing_support {

// A CONFIG.ND of the values in order, each after its label padded to 40 columns.
std::string configFile(const std::vector<std::string>& values);
// The default file with some values replaced: {line number (1 to 15), value}.
std::string configWith(const std::vector<std::pair<int, std::string>>& changes);

// The text of the message box on a screen, "" when there is none.
std::string boxMessage(const platform::ScreenImage& shown);

// Another reader in the same directory, with the real services: a second run of the program, or
// the same steps taken another way.
struct OtherReader {
  explicit OtherReader(std::string startDirectory);
  // Runs it on START.TXT with keys, then answers the exit question; the exit status.
  int runToExit(std::string_view keys);
  std::string startDir;
  platform::MemoryTerminal terminal;
  viewer::Viewer viewer{terminal};
};

class UserFilesTest : public ViewerTest {
 protected:
  UserFilesTest();

  // Writes CONFIG.ND with track mode mode.
  void trackMode(std::string_view mode);

  // Runs the reader on START.TXT with keys, then answers the exit question; the exit status.
  int runToExit(std::string_view keys);

  // The text of the message box shown when key number `at` was read, "" when there was none.
  std::string messageAt(std::size_t at) const;
  // The message box shown when the last key was read.
  std::string lastMessage() const;
  std::uint8_t attrOnDisplay(int row, int column) const { return terminal.display().attribute(row, column); }
  // The files in the scratch directory, names sorted.
  std::vector<std::string> fileNames() const;

  std::vector<std::string> printed;
  platform::PrintOutcome printOutcome;
  // What happens while the printer is fed (keys typed, a hang-up), and whether the printer was
  // then asked to stop.
  std::function<void()> whilePrinting;
  bool printStopAsked = false;
  std::set<platform::FileStep> failingSteps;
};

}  // namespace testing_support

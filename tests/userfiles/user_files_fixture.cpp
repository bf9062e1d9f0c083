/*
 * Supplies the user-file tests with configuration files, runs of the reader and ways to look at
 * the result. The fixture installs hooks whose printer and fault callbacks read its own members,
 * so a test steers them by setting those members. Runs queue their keys before the reader starts,
 * ending with the answer to the exit question. Messages are read back from the displays the
 * terminal kept at each key.
 */
#include "tests/userfiles/user_files_fixture.h"

#include <algorithm>
#include <filesystem>

#include "viewer/core/startup.h"

namespace testing_support {

namespace {
// Entry i labels line i + 1 of CONFIG.ND, so the order must match that of the default values
// below.
const std::vector<std::string> labels = {
    "Header, 40 characters only", "Editor, 40 characters only", "Keystroke to TRACK.TXT (N/O/A)",
    "COM port for TEL: (1/2)",    "Tone or Pulse dialing (T/P)", "Auto Delete area code",
    "Leading Delimiter",          "Trailing Delimiter",          "Overlay Parameter",
    "Text Background",            "Text Foreground",             "Highlight Background",
    "Highlight Foreground",       "Status Background",           "Status Foreground",
};
// The last six are background and foreground pairs for text, highlight and status: 0 and 7 make
// 0x07, 7 and 0 make 0x70.
const std::vector<std::string> defaults = {"Plain text, linked", "", "N", "1", "T", "", "<", ">", "",
                                           "0", "7", "7", "0", "7", "0"};
}  // namespace

OtherReader::OtherReader(std::string startDirectory) : startDir(std::move(startDirectory)) {
  viewer::installUserFiles(viewer.hooks);
}

int OtherReader::runToExit(std::string_view keys) {
  terminal.pressKeys(keys);
  terminal.pressKeys("q y");
  return viewer::runViewer(viewer, "START.TXT", startDir);
}

UserFilesTest::UserFilesTest() {
  viewer::UserFileServices services;
  services.print = [this](std::string_view stream, const platform::StopRequest& stopRequested) {
    printed.emplace_back(stream);
    // Runs before the stop question is asked, so that a key pressed or a hang-up raised here can
    // affect the answer.
    if (whilePrinting) whilePrinting();
    printStopAsked = stopRequested();
    return printOutcome;
  };
  // Looks the step up at every call, so a test can change failingSteps while the reader is
  // running.
  services.fileFault = [this](platform::FileStep step) { return failingSteps.count(step) > 0; };
  viewer::installUserFiles(viewer.hooks, services);
}

// Takes at most as many values as there are labels. Fewer values make a file that stops early, as
// a short CONFIG.ND does.
std::string configFile(const std::vector<std::string>& values) {
  std::string file;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string label = labels[i];
    label.resize(40, ' ');
    file += label + values[i] + "\r\n";
  }
  return file;
}

std::string configWith(const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> values = defaults;
  // Line numbers count from 1: {10, "1"} changes entry 9, the text background.
  for (const auto& [line, value] : changes) values[static_cast<std::size_t>(line - 1)] = value;
  return configFile(values);
}

void UserFilesTest::trackMode(std::string_view mode) {
  dir.write("CONFIG.ND", configWith({{3, std::string(mode)}}));
}

int UserFilesTest::runToExit(std::string_view keys) {
  terminal.pressKeys(keys);
  terminal.pressKeys("q y");
  return viewer::runViewer(viewer, "START.TXT", dir.path());
}

// Searches row 12 for the prompt, then backwards for the nearest frame character. With the frame
// at column 20 and the prompt at 50, the text starts at 22 and is 50 - 20 - 2 = 28 characters
// long.
std::string boxMessage(const platform::ScreenImage& shown) {
  std::string row;
  for (int column = 0; column < 80; ++column) row += static_cast<char>(shown.character(12, column));
  const auto end = row.find(" -- HIT ANY KEY");
  if (end == std::string::npos) return "";
  // The box's double frame stands two columns left of its text.
  const auto frame = row.rfind('\xBA', end);
  if (frame == std::string::npos) return "";
  return row.substr(frame + 2, end - frame - 2);
}

std::string UserFilesTest::messageAt(std::size_t at) const {
  const auto& displays = terminal.displaysAtKeys();
  return at < displays.size() ? boxMessage(displays[at]) : "";
}

std::string UserFilesTest::lastMessage() const {
  return terminal.displaysAtKeys().empty() ? "" : messageAt(terminal.displaysAtKeys().size() - 1);
}

std::vector<std::string> UserFilesTest::fileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so the names are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support

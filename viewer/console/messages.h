// The numbered message texts, the message box, the centred status-row text, the "Please Wait"
// notice and the one-key prompt.
#pragma once

#include <string>
#include <string_view>

#include "viewer/console/keyboard.h"
#include "viewer/console/screen.h"

namespace viewer {

// 0 is success; 1 to 25 are the message texts.
enum MessageId : int {
  Ok = 0,
  FileNotFound = 1,
  EmptyFile = 2,
  NotEnoughMemory = 3,
  ClutteredIndex = 4,
  NoSuchDirectory = 5,
  IllegalFormat = 6,
  WriteError = 7,
  CantShowPicture = 8,
  ReadError = 9,
  CantFindInterpreter = 10,
  MissingDirectoryName = 11,
  IndexNotAvailable = 12,
  EmptyKeyword = 13,
  SeekError = 14,
  PatternNotFound = 15,
  EmptyRecord = 16,
  NoMoreWords = 17,
  Impossible = 18,
  NoPcxHeader = 19,
  NotValidPcx = 20,
  NoSuchPort = 21,
  CantResetModem = 22,
  PickUpHandset = 23,
  RemoteDrive = 24,
  CantOpenFile = 25,
  // Not a message: the user stopped the step, which is not a failure to report.
  Stopped = -1,
};

// The text of id; for an id without one, "message %d: no such message number".
std::string messageText(int id);

// The screen and the keyboard together: what every prompt and box needs.
struct Console {
  explicit Console(platform::Terminal& terminal) : screen(terminal), keyboard(terminal) {}
  Screen screen;
  Keyboard keyboard;
};

// Beeps and, unless a picture fills the display, shows text + " -- HIT ANY KEY" in a double frame
// on rows 11 to 13 until a key is pressed; the rows are then put back. A text too long for the box
// keeps its end (where the message is) and loses the start of the name before it.
void showMessage(Console& console, std::string_view text);
// The "%s: %s" form: a file or directory name and the text of id. Shows nothing for Stopped.
void showMessage(Console& console, std::string_view name, int id);

// Row 24 blanked in textAttr with text centred on it in statusAttr; returns its first column.
int drawStatusText(Screen& screen, std::string_view text);
int showStatusText(Screen& screen, std::string_view text);

// Puts the blinking "Please Wait" on the status row and sends the row.
void showPleaseWait(Screen& screen);

// Shows the blinking notice on the status row while alive; the row comes back when it goes.
class PleaseWait {
 public:
  explicit PleaseWait(Screen& screen);
  ~PleaseWait();
  PleaseWait(const PleaseWait&) = delete;
  PleaseWait& operator=(const PleaseWait&) = delete;

 private:
  Screen& screen_;
  Screen::SavedRows saved_;
};

// Shows text and the default key on the status row and returns the key chosen: the default for
// Enter, a letter in upper case, any other key as it is.
int askKey(Console& console, std::string_view text, char defaultKey);

}  // namespace viewer

/*
 * Puts short-lived texts on the screen and takes them off again. Box, notice and key prompt follow
 * one pattern: save the rows, draw into the image, refresh them, then restore the saved rows and
 * refresh once more. The two status-text functions and showPleaseWait save nothing, so their text
 * stays until something else is drawn there.
 */
#include "viewer/console/messages.h"

#include <array>

#include "platform/system/ascii_case.h"

namespace viewer {
namespace {

// The index is the message number, so the order must match MessageId; entry 0 only fills the place
// of Ok.
constexpr std::array<std::string_view, 26> messageTexts = {
    "",
    "file not found",
    "empty file",
    "not enough memory",
    "Cluttered index file",
    "no such directory",
    "illegal format",
    "write error, disk full ?",
    "can't show the picture",
    "read error",
    "Can't find COMMAND.COM",
    "missing directory name",
    "Index file not available",
    "Empty keyword",
    "Seek error",
    "Pattern not found",
    "Empty record",
    "No more words",
    "IMPOSSIBLE",
    "Can't get PCX header",
    "Not valid PCX format",
    "No such port",
    "Can't reset modem",
    "pick up the handset",
    "Can't run on remote drive",
    "Can't open the file",
};

constexpr std::string_view HitAnyKey = " -- HIT ANY KEY";
// The longest box text whose frame still ends by column 79.
constexpr std::size_t BoxTextLimit = 72;

}  // namespace

// 0 falls through to the fallback text as well, since it names no message.
std::string messageText(int id) {
  if (id >= 1 && id < static_cast<int>(messageTexts.size())) return std::string(messageTexts[id]);
  return "message " + std::to_string(id) + ": no such message number";
}

void showMessage(Console& console, std::string_view text) {
  console.keyboard.beep();
  if (console.screen.graphicsMode) return;

  std::string shown(text);
  const std::size_t room = BoxTextLimit - HitAnyKey.size();
  // The notice takes 15 of the 72 characters and leaves 57, so a name and message of 60 lose their
  // first 6: three dots and the last 54 remain.
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  shown += HitAnyKey;

  Screen& screen = console.screen;
  const int length = static_cast<int>(shown.size());
  // Two columns on each side hold the frame and a space: a text of 72 starts its box in column 4
  // and ends it in column 79.
  const int column = (80 - length) / 2;
  const auto saved = screen.saveRows(11, 3);
  screen.drawBox(11, column, 3, length + 4, screen.attrs.highlightAttr, 2);
  screen.putText(shown, 12, column + 2, screen.attrs.highlightAttr);
  screen.refreshRows(11, 3);
  console.keyboard.waitKey();
  screen.restoreRows(saved);
  screen.refreshRows(11, 3);
}

void showMessage(Console& console, std::string_view name, int id) {
  if (id == Stopped) return;
  showMessage(console, std::string(name) + ": " + messageText(id));
}

int drawStatusText(Screen& screen, std::string_view text) {
  // Cutting to 80 keeps the column below from going negative.
  text = text.substr(0, 80);
  screen.fillCells(static_cast<std::uint16_t>(screen.attrs.textAttr << 8 | ' '), StatusRow, 0, 80);
  const int column = (80 - static_cast<int>(text.size())) / 2;
  screen.putText(text, StatusRow, column, screen.attrs.statusAttr);
  return column;
}

int showStatusText(Screen& screen, std::string_view text) {
  const int column = drawStatusText(screen, text);
  screen.refreshRows(StatusRow, 1);
  return column;
}

void showPleaseWait(Screen& screen) {
  screen.fillCells(static_cast<std::uint16_t>(screen.attrs.textAttr << 8 | ' '), StatusRow, 0, 80);
  screen.putText("Please Wait", StatusRow, 34,
                 static_cast<std::uint8_t>(screen.attrs.statusAttr | platform::BlinkBit));
  screen.refreshRows(StatusRow, 1);
}

// The row is saved in the initialiser, before the body draws over it.
PleaseWait::PleaseWait(Screen& screen) : screen_(screen), saved_(screen.saveRows(StatusRow, 1)) {
  showPleaseWait(screen);
}

PleaseWait::~PleaseWait() {
  screen_.restoreRows(saved_);
  screen_.refreshRows(StatusRow, 1);
}

int askKey(Console& console, std::string_view text, char defaultKey) {
  Screen& screen = console.screen;
  screen.saveCursor();
  const auto saved = screen.saveRows(StatusRow, 1);
  std::string prompt(text);
  prompt += ' ';
  prompt += defaultKey;
  const int column = showStatusText(screen, prompt);
  // The cursor stands on the default key, the last character of the prompt.
  screen.setCursor(StatusRow, column + static_cast<int>(prompt.size()) - 1, CursorShape::Block);
  const int pressed = console.keyboard.waitKey();
  screen.restoreRows(saved);
  screen.refreshRows(StatusRow, 1);
  screen.restoreCursor();
  if (pressed == key::Enter) return static_cast<unsigned char>(defaultKey);
  return platform::asciiUpper(pressed);
}

}  // namespace viewer

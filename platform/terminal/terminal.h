// The one door to the display, the keyboard and the mouse. The reader draws into a ScreenImage and
// hands rows of it here; keys come back as the PC key codes (the character, or the scan code + 128),
// mouse events as events on a cell. Two back ends: the curses terminal, and an in-memory one that
// tests script.
#pragma once

#include <string_view>

#include "platform/pictures/framebuffer.h"
#include "platform/terminal/input_event.h"
#include "platform/terminal/screen_image.h"

namespace platform {

enum class CursorShape { Hidden, Normal, Block };

// Cell attribute bit that makes a cell blink; the terminal back end blinks such cells itself.
inline constexpr std::uint8_t BlinkBit = 0x80;

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows rows first .. first + count - 1 of image. A count of 0 or less shows nothing.
  virtual void refreshRows(const ScreenImage& image, int first, int count) = 0;
  virtual void setCursorPosition(int row, int column) = 0;
  virtual void setCursorShape(CursorShape shape) = 0;
  // Blanks the whole display in attribute 07h; the image given to refreshRows is not touched.
  virtual void clearScreen() = 0;

  // Waits for one key and returns its code, 1 to 255, without the control-key mapping.
  // Returns 0 only when the program has been asked to end (a signal such as SIGTERM or SIGHUP).
  // Mouse events that come before the key are dropped: only the command loop asks for them.
  virtual int readKey() = 0;
  // True when a key is waiting; never waits.
  virtual bool keyReady() = 0;
  // Waits for a key (as readKey gives it) or a mouse event, whichever comes first.
  virtual InputEvent readInput() = 0;
  // True when a key or a mouse event is waiting; never waits.
  virtual bool inputReady() = 0;

  virtual void beep() = 0;
  // Waits n ticks of the PC clock (18.2 a second).
  virtual void waitTicks(int n) = 0;

  // True when the program has been asked to end from outside (SIGTERM, SIGHUP, SIGINT).
  virtual bool endRequested() const = 0;

  // Picture mode: the framebuffer covers the whole terminal until leavePicture. The text screen
  // is kept meanwhile: refreshRows and clearScreen change what comes back, not what is seen.
  // Showing another framebuffer replaces the picture.
  virtual void showPicture(const pictures::Framebuffer& framebuffer) = 0;
  // The framebuffer has changed inside rect (a blinking hot spot): sends only what covers it.
  virtual void updatePicture(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect) = 0;
  // Removes the picture and shows the whole text screen again. Nothing happens outside picture mode.
  virtual void leavePicture() = 0;
  // The framebuffer pixels that the cell at row, column shows of the picture; an empty rectangle
  // when it shows none of it or no picture is shown.
  virtual pictures::PixelRect picturePixelsAt(int row, int column) const = 0;

  // Gives the terminal to another program: the modes and the screen it had before we took it,
  // cleared, with the normal cursor at its top left. Until takeBack nothing is drawn and no key is
  // read, except by the two calls that follow.
  virtual void handOver() = 0;
  // While handed over: text for the user on the standard error stream, and one key waited for and
  // dropped (false when the input has ended or the program has been asked to end).
  virtual void writeHandedOver(std::string_view text) = 0;
  virtual bool waitKeyHandedOver() = 0;
  // Takes the terminal back in our modes, whatever the other program left, and shows the last
  // image given to refreshRows again. Nothing happens when it was not handed over.
  virtual void takeBack() = 0;
};

}  // namespace platform

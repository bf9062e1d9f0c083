// A terminal held in memory: keys and mouse events come from a script, refreshed rows land in an
// image that tests read. When the script runs out, readKey reports an end request, as a hang-up
// would, so a test that forgets a key ends instead of hanging. A picture is laid out as on a
// terminal of 80 x 25 cells of 8 x 16 pixels.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace platform {

class MemoryTerminal : public Terminal {
 public:
  void refreshRows(const ScreenImage& image, int first, int count) override;
  void setCursorPosition(int row, int column) override;
  void setCursorShape(CursorShape shape) override;
  void clearScreen() override;
  int readKey() override;
  bool keyReady() override;
  InputEvent readInput() override;
  bool inputReady() override;
  void beep() override;
  void waitTicks(int n) override;
  bool endRequested() const override { return endRequested_; }
  void showPicture(const pictures::Framebuffer& framebuffer) override;
  void updatePicture(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect) override;
  void leavePicture() override;
  pictures::PixelRect picturePixelsAt(int row, int column) const override;
  // Handing over blanks the display, as the other program's screen is a cleared one; taking back
  // shows the last image refreshed before and since. Keys for the pause come from the script.
  void handOver() override;
  void writeHandedOver(std::string_view text) override { handedOverText_ += text; }
  bool waitKeyHandedOver() override;
  void takeBack() override;

  // Keys to deliver, in order. pressKeys takes names separated by spaces: "Down Down Enter y".
  void pressKey(int code) { keys_.push_back(InputEvent::ofKey(code)); }
  // A mouse event in the script, among the keys: a click or a turn of the wheel on a cell.
  void useMouse(MouseAction action, int row, int column) {
    keys_.push_back(InputEvent::ofMouse({action, row, column}));
  }
  void click(int row, int column) { useMouse(MouseAction::Click, row, column); }
  void pressKeys(std::string_view names);
  void typeText(std::string_view text);
  // Keys that arrive while the program is busy: keyReady sees them, so a flush drops them.
  void typeAhead(int code) { typedAhead_.push_back(code); }

  const ScreenImage& display() const { return display_; }
  // The characters of one displayed row, 80 bytes, as CP437.
  std::string rowText(int row) const;
  int beeps() const { return beeps_; }
  int keysLeft() const { return static_cast<int>(keys_.size()); }
  // Rows sent by refreshRows since the last call, in order.
  std::vector<int> takeRefreshedRows();
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  CursorShape cursorShape() const { return cursorShape_; }
  int ticksWaited() const { return ticksWaited_; }
  // What the display showed each time a key was read, oldest first: prompts and message boxes are
  // read from here, since they are gone once their key has been handled.
  const std::vector<ScreenImage>& displaysAtKeys() const { return displaysAtKeys_; }
  std::string rowTextAtKey(std::size_t keyIndex, int row) const;

  bool pictureShown() const { return pictureShown_; }
  // The framebuffer as last shown or updated; what was on the terminal when picture mode ended.
  const pictures::Framebuffer& picture() const { return picture_; }
  // The rectangles updated since the picture was shown, oldest first.
  const std::vector<pictures::PixelRect>& pictureUpdates() const { return pictureUpdates_; }
  int picturesShown() const { return picturesShown_; }

  bool handedOver() const { return handedOver_; }
  int handOvers() const { return handOvers_; }
  // What was written for the user while the terminal was handed over, every time together.
  const std::string& handedOverText() const { return handedOverText_; }
  // Draws, key reads and picture calls made while the terminal was handed over: a fault each.
  int usesWhileHandedOver() const { return usesWhileHandedOver_; }
  int keysWaitedHandedOver() const { return keysWaitedHandedOver_; }

 private:
  ScreenImage display_;
  std::deque<InputEvent> keys_;
  std::deque<int> typedAhead_;
  std::vector<int> refreshed_;
  std::vector<ScreenImage> displaysAtKeys_;
  int beeps_ = 0;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  CursorShape cursorShape_ = CursorShape::Normal;
  int ticksWaited_ = 0;
  // Time has passed since the last key was read: the next scripted key (or the end of the script)
  // has arrived, so a program that waits for one while it does something else sees it.
  bool waitedSinceRead_ = false;
  bool endRequested_ = false;
  bool pictureShown_ = false;
  pictures::Framebuffer picture_;
  std::vector<pictures::PixelRect> pictureUpdates_;
  int picturesShown_ = 0;
  bool handedOver_ = false;
  int handOvers_ = 0;
  std::string handedOverText_;
  ScreenImage imageWhileHandedOver_;
  int usesWhileHandedOver_ = 0;
  int keysWaitedHandedOver_ = 0;
  void noteUse() { usesWhileHandedOver_ += handedOver_ ? 1 : 0; }
  InputEvent nextEvent(bool keysOnly);
};

}  // namespace platform

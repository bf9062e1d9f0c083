// The memory terminal under the monkey: it asks for the next random keys whenever its script runs
// dry, counts what the program does between two key reads so that a key never answered is caught,
// and checks at every read that the cursor stands on the screen.
#pragma once

#include <functional>
#include <string>

#include "platform/terminal/memory_terminal.h"

namespace monkey {

// Thrown from inside the program when one key has taken more terminal calls than any answer
// needs: the program loops without waiting for the user.
struct KeyNeverAnswered {
  long calls;
};

class MonkeyTerminal final : public platform::MemoryTerminal {
 public:
  // supply: puts the next keys into the terminal; false when the run is over, so that the
  // script ends and the program is asked to end as a hang-up would.
  // onRead: called at every key read, before the key is delivered.
  MonkeyTerminal(std::function<bool(MonkeyTerminal&)> supply, std::function<void()> onRead)
      : supply_(std::move(supply)), onRead_(std::move(onRead)) {}

  // Terminal calls made for one key before the program is taken to loop.
  static constexpr long CallBound = 200000;

  int readKey() override;
  bool waitKeyHandedOver() override;
  void refreshRows(const platform::ScreenImage& image, int first, int count) override;
  void setCursorPosition(int row, int column) override;
  void clearScreen() override;
  bool keyReady() override;
  void beep() override;
  void waitTicks(int n) override;
  void showPicture(const platform::pictures::Framebuffer& framebuffer) override;
  void updatePicture(const platform::pictures::Framebuffer& framebuffer,
                     const platform::pictures::PixelRect& rect) override;

  // The most ticks waited while answering one key, and the most terminal calls.
  int mostTicksForAKey() const { return mostTicks_; }
  long mostCallsForAKey() const { return mostCalls_; }
  // Where the cursor was put off the screen, or "" when it never was.
  const std::string& cursorFault() const { return cursorFault_; }

 private:
  std::function<bool(MonkeyTerminal&)> supply_;
  std::function<void()> onRead_;
  long calls_ = 0;
  long mostCalls_ = 0;
  int ticksAtRead_ = 0;
  int mostTicks_ = 0;
  std::string cursorFault_;

  void count();
  void keyRead();
};

}  // namespace monkey

/*
 * Drawing, polling and waiting calls are counted and then passed on to MemoryTerminal, while both
 * ways of reading a key go through keyRead(), which closes the account of the previous key. An
 * exception from count() unwinds through the running program to the code that started it.
 */
#include "tests/monkey/monkey_terminal.h"

#include <algorithm>

namespace monkey {

void MonkeyTerminal::count() {
  // Call 200000 still passes; the next one throws before it reaches MemoryTerminal.
  if (++calls_ > CallBound) throw KeyNeverAnswered{calls_};
}

// The maxima are taken before the counters restart: 120 ticks at the last read and 138 now make
// 18.
void MonkeyTerminal::keyRead() {
  mostCalls_ = std::max(mostCalls_, calls_);
  calls_ = 0;
  mostTicks_ = std::max(mostTicks_, ticksWaited() - ticksAtRead_);
  ticksAtRead_ = ticksWaited();
  if (keysLeft() == 0) supply_(*this);
  onRead_();
}

int MonkeyTerminal::readKey() {
  keyRead();
  return MemoryTerminal::readKey();
}

bool MonkeyTerminal::waitKeyHandedOver() {
  keyRead();
  return MemoryTerminal::waitKeyHandedOver();
}

void MonkeyTerminal::refreshRows(const platform::ScreenImage& image, int first, int count) {
  this->count();
  MemoryTerminal::refreshRows(image, first, count);
}

void MonkeyTerminal::setCursorPosition(int row, int column) {
  count();
  // The first fault is kept, and later ones do not overwrite it.
  if (cursorFault_.empty() && (row < 0 || row >= platform::ScreenRows || column < 0 || column >= platform::ScreenColumns)) {
    cursorFault_ = "cursor put at row " + std::to_string(row) + ", column " + std::to_string(column);
  }
  MemoryTerminal::setCursorPosition(row, column);
}

void MonkeyTerminal::clearScreen() {
  count();
  MemoryTerminal::clearScreen();
}

bool MonkeyTerminal::keyReady() {
  count();
  return MemoryTerminal::keyReady();
}

void MonkeyTerminal::beep() {
  count();
  MemoryTerminal::beep();
}

void MonkeyTerminal::waitTicks(int n) {
  count();
  MemoryTerminal::waitTicks(n);
}

void MonkeyTerminal::showPicture(const platform::pictures::Framebuffer& framebuffer) {
  count();
  MemoryTerminal::showPicture(framebuffer);
}

void MonkeyTerminal::updatePicture(const platform::pictures::Framebuffer& framebuffer,
                                   const platform::pictures::PixelRect& rect) {
  count();
  MemoryTerminal::updatePicture(framebuffer, rect);
}

}  // namespace monkey

/*
 * Plays the terminal for tests: drawing calls change an image in memory, and reads take events
 * from a script. A read first stores a copy of the display, then takes a typed-ahead key, then the
 * next scripted event, and with neither left it requests the end. Scripted events count as ready
 * only after waitTicks, until the next read. While the terminal is handed over, drawing and
 * reading still work but noteUse counts them.
 */
#include "platform/terminal/memory_terminal.h"

#include <algorithm>
#include <stdexcept>

#include "platform/terminal/key_codes.h"
#include "platform/terminal/picture_geometry.h"

namespace platform {

// Rows outside the screen are clipped: first -2 with count 5 copies rows 0 to 2. Only rows really
// copied enter refreshed_.
void MemoryTerminal::refreshRows(const ScreenImage& image, int first, int count) {
  noteUse();
  for (int row = std::max(first, 0); row < std::min(first + count, ScreenRows); ++row) {
    const auto begin = image.bytes.begin() + static_cast<std::ptrdiff_t>(ScreenImage::offset(row, 0));
    // A cell takes two bytes, the character and then its attribute, hence twice the columns.
    std::copy(begin, begin + 2 * ScreenColumns,
              display_.bytes.begin() + static_cast<std::ptrdiff_t>(ScreenImage::offset(row, 0)));
    refreshed_.push_back(row);
  }
}

void MemoryTerminal::setCursorPosition(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void MemoryTerminal::setCursorShape(CursorShape shape) { cursorShape_ = shape; }

void MemoryTerminal::clearScreen() {
  noteUse();
  for (int cell = 0; cell < ScreenCells; ++cell) {
    display_.bytes[2 * cell] = ' ';
    display_.bytes[2 * cell + 1] = 0x07;
  }
}

void MemoryTerminal::showPicture(const pictures::Framebuffer& framebuffer) {
  noteUse();
  picture_ = framebuffer;
  // The update list belongs to the picture now shown, so a new picture starts it afresh.
  pictureUpdates_.clear();
  pictureShown_ = true;
  ++picturesShown_;
}

void MemoryTerminal::updatePicture(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect) {
  if (!pictureShown_) return;  // as on a real terminal: nothing to update
  picture_ = framebuffer;
  pictureUpdates_.push_back(rect);
}

void MemoryTerminal::leavePicture() { pictureShown_ = false; }

pictures::PixelRect MemoryTerminal::picturePixelsAt(int row, int column) const {
  if (!pictureShown_) return {};
  return PictureLayout(TerminalGeometry{}, picture_.width(), picture_.height()).pixelsInCell(row, column);
}

void MemoryTerminal::handOver() {
  if (handedOver_) return;
  pictureShown_ = false;
  // Saved before the blanking below, since takeBack restores the display from this copy.
  imageWhileHandedOver_ = display_;
  for (int cell = 0; cell < ScreenCells; ++cell) {
    display_.bytes[2 * cell] = ' ';
    display_.bytes[2 * cell + 1] = 0x07;
  }
  cursorRow_ = 0;
  cursorColumn_ = 0;
  cursorShape_ = CursorShape::Normal;
  handedOver_ = true;
  ++handOvers_;
}

// Each call is counted, even one refused because the terminal is not handed over or the end has
// been requested; a refused call leaves the script alone.
bool MemoryTerminal::waitKeyHandedOver() {
  ++keysWaitedHandedOver_;
  if (!handedOver_ || endRequested_) return false;
  if (keys_.empty()) {
    endRequested_ = true;
    return false;
  }
  keys_.pop_front();
  return true;
}

void MemoryTerminal::takeBack() {
  if (!handedOver_) return;
  handedOver_ = false;
  display_ = imageWhileHandedOver_;
}

int MemoryTerminal::readKey() { return nextEvent(true).key; }

InputEvent MemoryTerminal::readInput() { return nextEvent(false); }

InputEvent MemoryTerminal::nextEvent(bool keysOnly) {
  noteUse();
  // Stored before the event is chosen, so a read that finds the script empty has an entry here
  // too.
  displaysAtKeys_.push_back(display_);
  // The next scripted key has not arrived until waitTicks is called again; without this reset a
  // loop that flushes keys while keyReady is true would eat the whole script.
  waitedSinceRead_ = false;
  if (!typedAhead_.empty()) {
    const int code = typedAhead_.front();
    typedAhead_.pop_front();
    return InputEvent::ofKey(code);
  }
  while (keysOnly && !keys_.empty() && keys_.front().isMouse()) keys_.pop_front();
  if (keys_.empty()) {
    endRequested_ = true;
    return InputEvent::ofKey(0);
  }
  const InputEvent event = keys_.front();
  keys_.pop_front();
  return event;
}

// Mouse events ahead of the next key would be dropped by readKey anyway.
bool MemoryTerminal::keyReady() {
  if (!typedAhead_.empty()) return true;
  if (!waitedSinceRead_) return false;
  while (!keys_.empty() && keys_.front().isMouse()) keys_.pop_front();
  // True even when the script is empty: the end request is then what has arrived, and readKey
  // returns 0 for it.
  return true;
}

// Unlike keyReady this keeps mouse events in the script, because readInput delivers them.
bool MemoryTerminal::inputReady() { return !typedAhead_.empty() || waitedSinceRead_; }

void MemoryTerminal::beep() { ++beeps_; }

void MemoryTerminal::waitTicks(int n) {
  ticksWaited_ += n;
  waitedSinceRead_ = true;
}

void MemoryTerminal::pressKeys(std::string_view names) {
  while (!names.empty()) {
    const auto space = names.find(' ');
    const auto name = names.substr(0, space);
    if (!name.empty()) {
      const auto code = key::keyFromName(name);
      // Names before the unknown one are already in the script when this throws.
      if (!code) throw std::invalid_argument("unknown key name: " + std::string(name));
      keys_.push_back(InputEvent::ofKey(*code));
    }
    // Without this break npos + 1 would wrap to 0, nothing would be removed, and the last name
    // would be queued forever.
    if (space == std::string_view::npos) break;
    names.remove_prefix(space + 1);
  }
}

// One key per byte, so a newline arrives as 10 (Ctrl+J), not as Enter, which is 13.
void MemoryTerminal::typeText(std::string_view text) {
  for (char c : text) keys_.push_back(InputEvent::ofKey(static_cast<unsigned char>(c)));
}

std::string MemoryTerminal::rowText(int row) const {
  std::string text(ScreenColumns, ' ');
  for (int column = 0; column < ScreenColumns; ++column) {
    text[column] = static_cast<char>(display_.character(row, column));
  }
  return text;
}

std::string MemoryTerminal::rowTextAtKey(std::size_t keyIndex, int row) const {
  std::string text(ScreenColumns, ' ');
  // A read that never happened gives a blank row instead of an error.
  if (keyIndex >= displaysAtKeys_.size()) return text;
  for (int column = 0; column < ScreenColumns; ++column) {
    text[column] = static_cast<char>(displaysAtKeys_[keyIndex].character(row, column));
  }
  return text;
}

std::vector<int> MemoryTerminal::takeRefreshedRows() {
  std::vector<int> rows;
  rows.swap(refreshed_);
  return rows;
}

}  // namespace platform

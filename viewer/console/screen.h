// The working screen image and the drawing primitives. Everything the reader shows is drawn here
// first; only refreshRows sends rows to the terminal, and only the rows it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/terminal/screen_image.h"
#include "platform/terminal/terminal.h"

namespace viewer {

using platform::CursorShape;
using platform::ScreenImage;

inline constexpr int StatusRow = 24;

// The three display attributes; the settings replace them.
struct DisplayAttributes {
  std::uint8_t textAttr = 0x07;
  std::uint8_t highlightAttr = 0x70;
  std::uint8_t statusAttr = 0x70;
};

struct CursorState {
  int row = 0;
  int column = 0;
  CursorShape shape = CursorShape::Normal;
};

class Screen {
 public:
  explicit Screen(platform::Terminal& terminal) : terminal_(terminal) {}

  ScreenImage image;
  DisplayAttributes attrs;
  // Set while a picture fills the display; the cursor is then left alone.
  bool graphicsMode = false;

  // A picture over the whole display until leavePicture, which brings the text screen back whole;
  // updatePicture sends what changed inside rect.
  void showPicture(const platform::pictures::Framebuffer& picture) { terminal_.showPicture(picture); }
  void updatePicture(const platform::pictures::Framebuffer& picture, const platform::pictures::PixelRect& rect) {
    terminal_.updatePicture(picture, rect);
  }
  void leavePicture() { terminal_.leavePicture(); }
  // The pixels of the picture on screen that one cell shows; empty when it shows none.
  platform::pictures::PixelRect picturePixelsAt(int row, int column) const {
    return terminal_.picturePixelsAt(row, column);
  }

  // Another program gets the terminal until takeBack, which shows the last refreshed image again;
  // meanwhile text for the user goes out through writeHandedOver.
  void handOver() { terminal_.handOver(); }
  void writeHandedOver(std::string_view text) { terminal_.writeHandedOver(text); }
  void takeBack() { terminal_.takeBack(); }

  // cell holds the attribute in its high byte and the character in its low byte. Runs past column
  // 79 go on at the next row; anything past the last cell is dropped.
  void fillCells(std::uint16_t cell, int row, int column, int count);
  // Writes exactly count cells from text (padding with spaces if text is shorter), NULs included.
  void putText(std::string_view text, int row, int column, int count, std::uint8_t attr);
  void putText(std::string_view text, int row, int column, std::uint8_t attr) {
    putText(text, row, column, static_cast<int>(text.size()), attr);
  }
  // A filled box with a double frame (style 2) or a single one (any other style).
  void drawBox(int row, int column, int height, int width, std::uint8_t attr, int style);
  // Attribute of cells first .. min(last, 79) of row; characters stay.
  void paintAttr(std::uint8_t attr, int row, int first, int last);

  void refreshRows(int first, int count);
  void refreshAll() { refreshRows(0, platform::ScreenRows); }

  void setCursorPosition(int row, int column);
  void setCursorShape(CursorShape shape);
  void setCursor(int row, int column, CursorShape shape) {
    setCursorPosition(row, column);
    setCursorShape(shape);
  }
  const CursorState& cursor() const { return cursor_; }
  void saveCursor();
  void restoreCursor();
  void clearScreen() { terminal_.clearScreen(); }

  // A byte copy of one row of the image, to put back after a temporary text.
  struct SavedRows {
    int first = 0;
    int count = 0;
    std::array<std::uint8_t, platform::ScreenBytes> bytes{};
  };
  SavedRows saveRows(int first, int count) const;
  void restoreRows(const SavedRows& saved);

 private:
  platform::Terminal& terminal_;
  CursorState cursor_;
  CursorState savedCursor_;
};

}  // namespace viewer

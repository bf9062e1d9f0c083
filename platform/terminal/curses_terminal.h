// The real display: the 4000-byte screen image through ncursesw on the alternate screen, keys in
// raw mode. It keeps a copy of the last image it was given, so that a resize, a return from Ctrl+Z
// or from another program repaints everything; refreshRows itself sends only the rows it names.
// The terminal is restored on every way out: the destructor, an exit call, a crash signal; an end
// signal (SIGTERM, SIGHUP, SIGINT, ...) makes readKey return 0 so that the program leaves normally.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pictures/framebuffer.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/picture_form.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video_mode.h"

struct screen;  // curses' SCREEN

namespace platform {

class KeyDecoder;
class PictureRenderer;
class ProgramSignals;

struct CursesOptions {
  int videoMode = ColourTextMode;  // MonochromeTextMode draws without colours
  BlinkStyle blink = BlinkStyle::Program;
  std::string terminalType;  // the database entry; empty for $TERM
  int inputFd = STDIN_FILENO;
  int outputFd = STDOUT_FILENO;
  // Auto asks the terminal at start; kitty and sixel ask it only for its size in pixels.
  PictureForm pictures = PictureForm::Cells;
  // Cells in 24-bit colour, written by this terminal layer, when COLORTERM says so.
  bool trueColour = false;
  // Clicks and the wheel reported, where the terminal entry tells of xterm's mouse.
  bool mouse = true;
};

// True when COLORTERM announces 24-bit colour.
bool colourTermIsTrueColour(const char* colourTerm);

class CursesTerminal final : public Terminal {
 public:
  // Takes over the terminal. Throws std::runtime_error when curses cannot start on it.
  // One at a time per process.
  explicit CursesTerminal(const CursesOptions& options = {});
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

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
  bool endRequested() const override;
  void showPicture(const pictures::Framebuffer& framebuffer) override;
  void updatePicture(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect) override;
  void leavePicture() override;
  pictures::PixelRect picturePixelsAt(int row, int column) const override;
  void handOver() override;
  void writeHandedOver(std::string_view text) override;
  bool waitKeyHandedOver() override;
  void takeBack() override;

  // The form pictures take; Auto until the first picture has asked the terminal.
  PictureForm pictureForm() const { return pictureForm_; }

  // Hands the terminal to another program: the normal screen and the settings the program found.
  void suspend();
  // Takes it back and repaints everything from the last image.
  void resume();

  // False in monochrome, or when the terminal has fewer than 8 colours.
  bool usesColour() const { return !rules_.monochrome; }
  // True when clicks and the wheel are reported.
  bool mouseReported() const { return mouseOn_; }

 private:
  struct GlyphCell {
    wchar_t character = L' ';
    unsigned int extraAttributes = 0;  // curses' alternate character set for line drawing
  };
  // How the cells of one PC attribute are drawn, worked out once for every cell that has it.
  struct AttributeLook {
    bool known = false;
    bool blank = false;
    unsigned int attributes = 0;  // curses' video attributes
    short pair = 0;
  };

  void buildGlyphs();
  void drawRow(int row);
  void repaintAll();
  void update();
  void applyCursorShape();
  void writeRaw(std::string_view bytes) const;
  void noteBlinkingRows(int first, int last);
  void setBlinkDark(bool dark);
  void stopForJobControl(bool wholeJob);
  void answerSignals();
  void followWindowSize();
  bool readEvent();
  InputEvent nextEvent(bool keysOnly);
  void takeCharacter(char32_t typed);
  void skipUnknownSequence(char32_t introducer);
  void setUpMouse(bool wanted);
  std::string mouseOffSequence() const;
  void switchMouseReports(bool on);
  void takeMouseEvent();
  void skipMouseReport();
  void refuseKey();
  void waitForInput(int timeoutMs);
  int pairFor(int foreground, int background);
  const AttributeLook& lookOf(std::uint8_t attribute);
  void setUpPictures(const CursesOptions& options);
  PictureRenderer& pictureRenderer();
  void drawPicture();
  void sendPicture(const std::string& bytes, bool wholeScreen);

  screen* screen_ = nullptr;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  int inputFd_;
  int outputFd_;
  std::unique_ptr<ProgramSignals> signals_;
  std::unique_ptr<KeyDecoder> keys_;
  StyleRules rules_;
  std::array<GlyphCell, 256> glyphs_{};
  std::array<int, 256> pairs_{};
  std::array<AttributeLook, 256> looks_{};  // forgotten when the blink changes phase
  ScreenImage shown_;
  std::array<bool, ScreenRows> blinkingRows_{};
  bool blinkDark_ = false;
  // Until the first whole refresh, and unless another program has had the terminal since, the
  // terminal holds only what curses drew since the start, on a screen it clears at its first update.
  bool onlyOursSinceStart_ = true;
  bool clearFirst_ = false;  // the start's clearing is still to go out with the first update
  std::chrono::steady_clock::time_point nextBlink_{};
  // Puts the terminal's cursor in the top-left corner.
  std::string homeSequence_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  CursorShape cursorShape_ = CursorShape::Normal;
  bool cursorShapeChosen_ = false;
  std::string cursorStyle_;       // DECSCUSR with one parameter, empty when the terminal lacks it
  std::string cursorStyleReset_;
  std::deque<InputEvent> pending_;
  // The terminal entry's mouse report (kmous); whether reports are asked for, and whether the SGR
  // form was asked for by us rather than by curses.
  std::string mouseReport_;
  bool mouseOn_ = false;
  bool sgrAskedByUs_ = false;
  bool inputClosed_ = false;
  bool suspended_ = false;
  // How often the program has been continued after a stop, so that a key wait can tell it anew.
  int continuations_ = 0;
  PictureForm pictureForm_ = PictureForm::Cells;
  std::unique_ptr<PictureRenderer> pictureRenderer_;
  bool cellsThroughCurses_ = true;
  bool trueColourCells_ = false;
  bool utf8Locale_ = false;
  pictures::Framebuffer picture_;
  bool pictureShown_ = false;
  // The cell size the terminal told in its answer to the first picture, 0 when it told none.
  int answeredCellWidth_ = 0;
  int answeredCellHeight_ = 0;
};

}  // namespace platform

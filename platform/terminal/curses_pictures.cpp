// The curses terminal's picture mode: the framebuffer drawn over the whole terminal through
// libchafa, the blink of a rectangle of it, and the text screen brought back whole.
#include <sys/ioctl.h>

#include <algorithm>

#include <curses.h>

#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/picture_form.h"
#include "platform/terminal/picture_geometry.h"
#include "platform/terminal/picture_output.h"

namespace platform {
namespace {

// How long the terminal is given to answer the questions about pictures.
constexpr int ProbeTimeoutMs = 300;

}  // namespace


void CursesTerminal::setUpPictures(const CursesOptions& options) {
  pictureForm_ = options.pictures;
  trueColourCells_ = options.trueColour;
}

// The terminal is asked what it can show when the first picture is shown, not at start, so that a
// reader who opens none never waits for a terminal that does not answer.
PictureRenderer& CursesTerminal::pictureRenderer() {
  if (pictureRenderer_) return *pictureRenderer_;
  if (pictureForm_ != PictureForm::Cells) {
    const ProbeAnswer answer = probeTerminal(inputFd_, outputFd_, ProbeTimeoutMs);
    if (pictureForm_ == PictureForm::Auto) pictureForm_ = answer.form;
    if (answer.pixelWidth > 0 && answer.pixelHeight > 0 && COLS > 0 && LINES > 0) {
      answeredCellWidth_ = answer.pixelWidth / COLS;
      answeredCellHeight_ = answer.pixelHeight / LINES;
    }
  }
  CellColours colours = CellColours::TrueColour;
  cellsThroughCurses_ = !trueColourCells_;
  if (cellsThroughCurses_) {
    const int count = rules_.monochrome ? 8 : COLORS;
    colours = count >= 256 ? CellColours::Indexed256 : count >= 16 ? CellColours::Indexed16 : CellColours::Indexed8;
  }
  pictureRenderer_ = std::make_unique<PictureRenderer>(pictureForm_, colours, utf8Locale_);
  return *pictureRenderer_;
}

void CursesTerminal::showPicture(const pictures::Framebuffer& framebuffer) {
  picture_ = framebuffer;
  pictureShown_ = true;
  drawPicture();
}

void CursesTerminal::drawPicture() {
  PictureRenderer& renderer = pictureRenderer();
  winsize size{};
  int pixelWidth = 0;
  int pixelHeight = 0;
  if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0) {
    pixelWidth = size.ws_xpixel;
    pixelHeight = size.ws_ypixel;
  } else if (answeredCellWidth_ > 0 && answeredCellHeight_ > 0) {
    pixelWidth = answeredCellWidth_ * COLS;
    pixelHeight = answeredCellHeight_ * LINES;
  }
  const TerminalGeometry geometry = terminalGeometry(COLS, LINES, pixelWidth, pixelHeight);
  curs_set(0);
  sendPicture(renderer.show(picture_, geometry), true);
}

void CursesTerminal::updatePicture(const pictures::Framebuffer& framebuffer, const pictures::PixelRect& rect) {
  if (!pictureShown_) return;
  picture_ = framebuffer;
  sendPicture(pictureRenderer_->update(picture_, rect), false);
}

// Images and 24-bit cells go out as they are; cells in the terminal's palette go through curses,
// which sends only what differs from what it last drew.
void CursesTerminal::sendPicture(const std::string& bytes, bool wholeScreen) {
  if (pictureForm_ != PictureForm::Cells || !cellsThroughCurses_) {
    writeRaw(bytes);
    return;
  }
  if (wholeScreen) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (const ChangedCell& changed : pictureRenderer_->changedCells()) {
    if (changed.row >= LINES || changed.column >= COLS) continue;
    const wchar_t text[2] = {static_cast<wchar_t>(changed.cell.symbol), L'\0'};
    const int pair = std::max(alloc_pair(static_cast<int>(changed.cell.foreground),
                                         static_cast<int>(changed.cell.background)), 0);
    cchar_t cell{};
    setcchar(&cell, text, A_NORMAL, static_cast<short>(pair), nullptr);
    mvwadd_wchnstr(stdscr, changed.row, changed.column, &cell, 1);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::leavePicture() {
  if (!pictureShown_) return;
  writeRaw(pictureRenderer_->clearBytes());
  pictureShown_ = false;
  if (!cursorShapeChosen_) curs_set(1);
  repaintAll();
}

}  // namespace platform

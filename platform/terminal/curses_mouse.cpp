// The curses terminal's mouse: the left button's press and the wheel, in xterm's SGR form where the
// terminal can send it, switched off on every way out as the other modes are.
//
// curses asks for mouse reports itself (mode 1000), and for the SGR form (1006) only where the
// entry's report starts "CSI <" (xterm's entries); tmux's and screen's entries name the old form,
// "CSI M" and three bytes, which cannot tell columns past 223 and is not UTF-8 safe. There we ask
// for the SGR form on top. Its reports are read here, whichever entry: curses does not know them
// where the entry names the old form, and where it knows them it gives the reports of one read out
// of order, so it is told to forget their introducer.
#include <curses.h>

#include "platform/terminal/curses_capability.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/picture_output.h"

namespace platform {
namespace {

constexpr std::string_view OldReport = "\033[M";
constexpr std::string_view SgrReport = "\033[<";
constexpr std::string_view SgrOn = "\033[?1006h";
constexpr std::string_view SgrOff = "\033[?1006l";
constexpr std::string_view ReportsOff = "\033[?1006l\033[?1000l";
// The bytes of a report in the old form after "CSI M": button, column, row.
constexpr int OldReportTail = 3;

std::optional<MouseEvent> eventOf(const MEVENT& event) {
  MouseAction action = MouseAction::Click;
  if ((event.bstate & BUTTON1_PRESSED) != 0) {
    action = MouseAction::Click;
  } else if ((event.bstate & BUTTON4_PRESSED) != 0) {
    action = MouseAction::WheelUp;
  } else if ((event.bstate & BUTTON5_PRESSED) != 0) {
    action = MouseAction::WheelDown;
  } else {
    return std::nullopt;
  }
  return MouseEvent{action, event.y, event.x};
}

}  // namespace

void CursesTerminal::setUpMouse(bool wanted) {
  mouseReport_ = stringCapability("kmous");
  if (mouseReport_ == SgrReport) define_key(mouseReport_.c_str(), 0);
  const bool xtermMouse = mouseReport_ == OldReport || mouseReport_ == SgrReport;
  if (!wanted || !xtermMouse) return;
  // A press is reported as it comes, not held back to see whether a release makes it a click.
  mouseinterval(0);
  if (mousemask(BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr) == 0) return;
  mouseOn_ = true;
  sgrAskedByUs_ = mouseReport_ == OldReport;
  switchMouseReports(true);
}

std::string CursesTerminal::mouseOffSequence() const { return mouseOn_ ? std::string(ReportsOff) : ""; }

// curses switches its own mode with endwin and the refresh after it; the SGR form is ours to switch.
void CursesTerminal::switchMouseReports(bool on) {
  if (sgrAskedByUs_) writeRaw(on ? SgrOn : SgrOff);
}

// After curses' KEY_MOUSE, for a report in the old form: the event it decoded, or, when reports
// were not asked for and one came all the same (from a program that left them on), the rest of it
// dropped.
void CursesTerminal::takeMouseEvent() {
  MEVENT event{};
  if (getmouse(&event) == OK) {
    if (const auto mouse = eventOf(event); mouse && mouseOn_) pending_.push_back(InputEvent::ofMouse(*mouse));
    return;
  }
  if (!mouseOn_) skipMouseReport();
}

void CursesTerminal::skipMouseReport() {
  wint_t next = 0;
  for (int i = 0; i < OldReportTail && wget_wch(stdscr, &next) != ERR; ++i) {
  }
}

pictures::PixelRect CursesTerminal::picturePixelsAt(int row, int column) const {
  if (!pictureShown_ || !pictureRenderer_) return {};
  return pictureRenderer_->pixelsInCell(row, column);
}

}  // namespace platform

#include "platform/terminal/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <optional>
#include <stdexcept>

#include <curses.h>

#include "platform/system/signals.h"
#include "platform/system/unique_fd.h"
#include "platform/system/write_all.h"
#include "platform/terminal/curses_capability.h"
#include "platform/terminal/glyph_table.h"
#include "platform/terminal/key_codes.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_wait_announcement.h"
#include "platform/terminal/picture_output.h"
#include "platform/terminal/sgr_mouse.h"

namespace platform {
namespace {

constexpr int EscapeDelayMs = 25;
constexpr auto BlinkPeriod = std::chrono::milliseconds(270);
constexpr double TicksPerSecond = 18.2;
// A terminal answers its queries at once; one that ignores them must not hold up the start.

// More than any mouse report holds; a longer unknown sequence is still skipped whole.
constexpr std::size_t MouseReportLimit = 32;

bool localeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

bool localeCanWrite(char32_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(character), &state) != static_cast<std::size_t>(-1);
}

const cchar_t* lineDrawing(LineShape shape) {
  switch (shape) {
    case LineShape::Horizontal: return WACS_HLINE;
    case LineShape::Vertical: return WACS_VLINE;
    case LineShape::UpperLeft: return WACS_ULCORNER;
    case LineShape::UpperRight: return WACS_URCORNER;
    case LineShape::LowerLeft: return WACS_LLCORNER;
    case LineShape::LowerRight: return WACS_LRCORNER;
    case LineShape::TeeRight: return WACS_LTEE;
    case LineShape::TeeLeft: return WACS_RTEE;
    case LineShape::TeeDown: return WACS_TTEE;
    case LineShape::TeeUp: return WACS_BTEE;
    case LineShape::Cross: return WACS_PLUS;
    case LineShape::Shade: return WACS_CKBOARD;
    case LineShape::Block: return WACS_BLOCK;
    case LineShape::Bullet: return WACS_BULLET;
    case LineShape::Degree: return WACS_DEGREE;
    case LineShape::PlusMinus: return WACS_PLMINUS;
    case LineShape::LessEqual: return WACS_LEQUAL;
    case LineShape::GreaterEqual: return WACS_GEQUAL;
    case LineShape::Pi: return WACS_PI;
    case LineShape::Sterling: return WACS_STERLING;
    case LineShape::ArrowUp: return WACS_UARROW;
    case LineShape::ArrowDown: return WACS_DARROW;
    case LineShape::ArrowLeft: return WACS_LARROW;
    case LineShape::ArrowRight: return WACS_RARROW;
    case LineShape::Diamond: return WACS_DIAMOND;
    case LineShape::None: break;
  }
  return nullptr;
}

std::FILE* openStream(int fd, const char* mode) {
  UniqueFd copy(fcntl(fd, F_DUPFD_CLOEXEC, 3));
  if (!copy.valid()) return nullptr;
  std::FILE* stream = fdopen(copy.get(), mode);
  if (stream != nullptr) copy.release();  // fclose closes it now
  return stream;
}

}  // namespace

std::string stringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

bool colourTermIsTrueColour(const char* colourTerm) {
  if (colourTerm == nullptr) return false;
  const std::string_view value = colourTerm;
  return value == "truecolor" || value == "24bit";
}

CursesTerminal::CursesTerminal(const CursesOptions& options)
    : inputFd_(options.inputFd), outputFd_(options.outputFd) {
  std::string type = options.terminalType;
  if (type.empty() && std::getenv("TERM") != nullptr) type = std::getenv("TERM");
  input_ = openStream(inputFd_, "r");
  output_ = openStream(outputFd_, "w");
  if (input_ == nullptr || output_ == nullptr) {
    if (input_) std::fclose(input_);
    if (output_) std::fclose(output_);
    throw std::runtime_error("cannot open the terminal");
  }
  // Before curses starts, so that the modes saved are the shell's.
  signals_ = std::make_unique<ProgramSignals>(SignalRules{});
  signals_->saveTerminalModes(inputFd_);
  screen_ = newterm(type.c_str(), output_, input_);
  if (screen_ == nullptr) {
    signals_.reset();
    std::fclose(input_);
    std::fclose(output_);
    throw std::runtime_error("cannot start curses on terminal type " + type);
  }
  set_term(screen_);
  signals_->installHandlers();

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(EscapeDelayMs);
  // Until its screen has once come back from endwin, ncurses sends its output at every cursor
  // move, so an update reached the terminal as one write for each row it touched. Leaving once
  // before anything is drawn and coming straight back makes an update one write. Done before the
  // colours start, so that coming back does not reset the terminal's palette.
  def_prog_mode();
  endwin();
  doupdate();

  rules_.blink = options.blink;
  rules_.monochrome = true;
  if (options.videoMode == ColourTextMode && has_colors() && start_color() == OK && COLORS >= 8) {
    rules_.monochrome = false;
    rules_.colours = COLORS;
  }
  pairs_.fill(-1);
  buildGlyphs();
  setUpPictures(options);
  keys_ = std::make_unique<KeyDecoder>();
  setUpMouse(options.mouse);

  const std::string cursorAddress = stringCapability("cup");
  homeSequence_ = stringCapability("home");
  if (homeSequence_.empty() && !cursorAddress.empty()) homeSequence_ = tiparm(cursorAddress.c_str(), 0, 0);
  const std::string style = stringCapability("Ss");
  if (!style.empty()) {
    cursorStyle_ = style;
    cursorStyleReset_ = stringCapability("Se");
  }
  signals_->setResetSequence(outputFd_, stringCapability("rmcup") + stringCapability("sgr0") +
                                           stringCapability("cnorm") + cursorStyleReset_ +
                                           stringCapability("rmkx") + mouseOffSequence());
  signals_->setActive(true);

  for (int cell = 0; cell < ScreenCells; ++cell) {
    shown_.bytes[2 * cell] = ' ';
    shown_.bytes[2 * cell + 1] = 0x07;
  }
  // The screen is cleared in 07h's colours by the first update, which then draws what it is given
  // in the same write, rather than by an update of its own before the first page is ready.
  clearFirst_ = true;
}

CursesTerminal::~CursesTerminal() {
  if (pictureShown_) writeRaw(pictureRenderer_->clearBytes());
  signals_->setActive(false);
  if (!suspended_) {
    endwin();
    switchMouseReports(false);
  }
  if (!cursorStyleReset_.empty() && cursorShapeChosen_) writeRaw(cursorStyleReset_);
  delscreen(screen_);
  std::fclose(input_);
  std::fclose(output_);
  signals_.reset();
}

void CursesTerminal::buildGlyphs() {
  utf8Locale_ = localeIsUtf8();
  const bool utf8 = utf8Locale_;
  const auto table = glyphTable([utf8](char32_t c) { return utf8 || localeCanWrite(c); });
  for (int byte = 0; byte < 256; ++byte) {
    const Glyph& glyph = table[byte];
    GlyphCell& cell = glyphs_[byte];
    cell.character = static_cast<wchar_t>(glyph.character);
    if (const cchar_t* drawing = lineDrawing(glyph.shape)) {
      wchar_t characters[CCHARW_MAX + 1] = {};
      attr_t attributes = 0;
      short pair = 0;
      getcchar(drawing, characters, &attributes, &pair, nullptr);
      cell.character = characters[0];
      cell.extraAttributes = attributes & A_ALTCHARSET;
    }
  }
}

int CursesTerminal::pairFor(int foreground, int background) {
  int& pair = pairs_[foreground * 16 + background];
  if (pair < 0) {
    // Without default colours curses gives pair 0 grey on black, and sets those colours for it
    // itself. Every update ends by going back to it, so text in 07h, the commonest attribute,
    // then needs no colour change of its own; it also spares a pair where there are few.
    if (foreground == COLOR_WHITE && background == COLOR_BLACK) {
      pair = 0;
    } else {
      pair = std::max(alloc_pair(foreground, background), 0);
    }
  }
  return pair;
}

const CursesTerminal::AttributeLook& CursesTerminal::lookOf(std::uint8_t attribute) {
  AttributeLook& look = looks_[attribute];
  if (look.known) return look;
  const CellStyle style = cellStyle(attribute, rules_, blinkDark_);
  look.known = true;
  look.blank = style.blank;
  look.attributes = (style.bold ? A_BOLD : 0) | (style.underline ? A_UNDERLINE : 0) |
                    (style.reverse ? A_REVERSE : 0) | (style.blink ? A_BLINK : 0);
  look.pair = static_cast<short>(rules_.monochrome ? 0 : pairFor(style.foreground, style.background));
  return look;
}

void CursesTerminal::drawRow(int row) {
  if (row >= LINES) return;
  std::array<cchar_t, ScreenColumns> cells{};
  for (int column = 0; column < ScreenColumns; ++column) {
    const std::uint8_t character = shown_.character(row, column);
    const std::uint8_t attribute = shown_.attribute(row, column);
    // A page is mostly runs of one cell (the blanks after each line): a cell like the one before
    // it is that cell again.
    if (column > 0 && character == shown_.character(row, column - 1) &&
        attribute == shown_.attribute(row, column - 1)) {
      cells[column] = cells[column - 1];
      continue;
    }
    const AttributeLook& look = lookOf(attribute);
    const GlyphCell& glyph = glyphs_[look.blank ? 0 : character];
    const wchar_t text[2] = {glyph.character, L'\0'};
    setcchar(&cells[column], text, glyph.extraAttributes | look.attributes, look.pair, nullptr);
  }
  mvwadd_wchnstr(stdscr, row, 0, cells.data(), std::min(ScreenColumns, COLS));
}

void CursesTerminal::update() {
  if (clearFirst_) clearok(curscr, TRUE);
  clearFirst_ = false;
  if (cursorRow_ < LINES && cursorColumn_ < COLS) wmove(stdscr, cursorRow_, cursorColumn_);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::repaintAll() {
  onlyOursSinceStart_ = false;
  if (pictureShown_) {
    drawPicture();
    return;
  }
  // Another program may have moved the cursor, and curses moves it relative to where it believes
  // it stands: both are put in the top-left corner first, curses by a move of its own and the
  // terminal by the home sequence, else the repaint would start wherever that program left it.
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
  writeRaw(homeSequence_);
  werase(stdscr);
  for (int row = 0; row < ScreenRows; ++row) drawRow(row);
  clearok(curscr, TRUE);
  update();
  if (cursorShapeChosen_) applyCursorShape();
}

void CursesTerminal::refreshRows(const ScreenImage& image, int first, int count) {
  const int begin = std::max(first, 0);
  const int end = std::min(first + std::max(count, 0), ScreenRows);
  if (begin >= end) return;
  const auto from = static_cast<std::ptrdiff_t>(ScreenImage::offset(begin, 0));
  const auto to = static_cast<std::ptrdiff_t>(ScreenImage::offset(end, 0));
  std::copy(image.bytes.begin() + from, image.bytes.begin() + to, shown_.bytes.begin() + from);
  noteBlinkingRows(begin, end);
  if (pictureShown_) return;  // kept for leavePicture
  // The whole screen is sent again cell by cell from a cleared display, so that whatever another
  // program wrote on the terminal goes, and a cursor it moved cannot shift the rows. A part of the
  // screen goes out as the changes curses has counted.
  // The first page needs no clearing of its own: it goes out with the clearing of the start.
  if (begin == 0 && end == ScreenRows && !onlyOursSinceStart_) {
    repaintAll();
    return;
  }
  if (begin == 0 && end == ScreenRows) onlyOursSinceStart_ = false;
  for (int row = begin; row < end; ++row) drawRow(row);
  update();
}

void CursesTerminal::noteBlinkingRows(int first, int last) {
  for (int row = first; row < last; ++row) {
    bool blinking = false;
    for (int column = 0; column < ScreenColumns && !blinking; ++column) {
      blinking = (shown_.attribute(row, column) & BlinkBit) != 0;
    }
    blinkingRows_[row] = blinking;
  }
}

void CursesTerminal::setBlinkDark(bool dark) {
  if (blinkDark_ == dark) return;
  blinkDark_ = dark;
  looks_.fill(AttributeLook{});
  if (pictureShown_) return;
  bool drawn = false;
  for (int row = 0; row < ScreenRows; ++row) {
    if (!blinkingRows_[row]) continue;
    drawRow(row);
    drawn = true;
  }
  if (drawn) update();
}

void CursesTerminal::setCursorPosition(int row, int column) {
  cursorRow_ = std::clamp(row, 0, ScreenRows - 1);
  cursorColumn_ = std::clamp(column, 0, ScreenColumns - 1);
  update();
}

void CursesTerminal::setCursorShape(CursorShape shape) {
  cursorShape_ = shape;
  cursorShapeChosen_ = true;
  applyCursorShape();
}

void CursesTerminal::applyCursorShape() {
  if (cursorShape_ == CursorShape::Hidden) {
    curs_set(0);
    doupdate();
    return;
  }
  // Without DECSCUSR the terminal's "very visible" cursor is the nearest thing to a block.
  curs_set(cursorShape_ == CursorShape::Block && cursorStyle_.empty() ? 2 : 1);
  doupdate();
  // The PC cursor blinks: 1 is a blinking block, 3 a blinking underline.
  if (!cursorStyle_.empty()) {
    writeRaw(tiparm(cursorStyle_.c_str(), cursorShape_ == CursorShape::Block ? 1 : 3));
  }
}

void CursesTerminal::clearScreen() {
  for (int cell = 0; cell < ScreenCells; ++cell) {
    shown_.bytes[2 * cell] = ' ';
    shown_.bytes[2 * cell + 1] = 0x07;
  }
  blinkingRows_.fill(false);
  if (pictureShown_) return;
  werase(stdscr);
  for (int row = 0; row < ScreenRows; ++row) drawRow(row);
  update();
}

void CursesTerminal::writeRaw(std::string_view bytes) const { writeAll(outputFd_, bytes); }

void CursesTerminal::suspend() {
  if (suspended_) return;
  onlyOursSinceStart_ = false;
  signals_->setActive(false);
  def_prog_mode();
  endwin();
  switchMouseReports(false);
  if (!cursorStyleReset_.empty() && cursorShapeChosen_) writeRaw(cursorStyleReset_);
  suspended_ = true;
}

void CursesTerminal::resume() {
  if (!suspended_) return;
  suspended_ = false;
  signals_->setActive(true);
  switchMouseReports(true);
  followWindowSize();
  repaintAll();
}

void CursesTerminal::stopForJobControl(bool wholeJob) {
  suspend();
  signals_->stopForJobControl(wholeJob);
  signals_->takeContinue();
  resume();
  ++continuations_;
}

void CursesTerminal::followWindowSize() {
  winsize size{};
  if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) resize_term(size.ws_row, size.ws_col);
}

void CursesTerminal::answerSignals() {
  signals_->drainWake();
  if (signals_->takeSuspend()) stopForJobControl(false);
  if (signals_->takeContinue()) {
    // Stopped and continued from outside: the shell may have changed the terminal meanwhile.
    reset_prog_mode();
    switchMouseReports(true);
    followWindowSize();
    repaintAll();
    ++continuations_;
  }
  if (signals_->takeResize()) {
    followWindowSize();
    repaintAll();
  }
}

bool CursesTerminal::endRequested() const { return inputClosed_ || endSignalReceived(); }

void CursesTerminal::refuseKey() { ::beep(); }

// Takes one curses event if one is ready; false when none is. A key may leave no code (a key the
// PC lacks is refused with the bell, Ctrl+Z suspends) or, for Esc, two.
bool CursesTerminal::readEvent() {
  wint_t value = 0;
  const int kind = wget_wch(stdscr, &value);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES) {
    if (value == KEY_RESIZE) {
      followWindowSize();
      repaintAll();
    } else if (value == KEY_MOUSE) {
      takeMouseEvent();
    } else {
      if (const auto code = keys_->functionKey(static_cast<int>(value))) {
        pending_.push_back(InputEvent::ofKey(*code));
      } else {
        refuseKey();
      }
    }
    return true;
  }
  takeCharacter(static_cast<char32_t>(value));
  return true;
}

void CursesTerminal::takeCharacter(char32_t typed) {
  if (typed == key::CtrlZ) {
    // Raw mode keeps the terminal from stopping us, so the key does what the terminal would.
    stopForJobControl(true);
    return;
  }
  // Unix terminals send DEL for the Backspace key, whatever their description says.
  if (typed == 0x7F) typed = key::Backspace;
  if (typed != key::Escape) {
    if (const auto code = KeyDecoder::character(typed)) {
      pending_.push_back(InputEvent::ofKey(*code));
    } else {
      refuseKey();
    }
    return;
  }
  // Curses has already waited the Esc delay: what follows came with the Esc.
  wint_t next = 0;
  const int kind = wget_wch(stdscr, &next);
  if (kind == ERR) {
    pending_.push_back(InputEvent::ofKey(key::Escape));
  } else if (kind == OK && (next == 'x' || next == 'X')) {
    pending_.push_back(InputEvent::ofKey(key::AltX));
  } else if (kind == OK && (next == '[' || next == 'O')) {
    skipUnknownSequence(static_cast<char32_t>(next));
  } else if (kind == OK && next > 0x20 && next < 0x7F) {
    refuseKey();  // another Alt key: the PC keyboard gives it no code the reader uses
  } else {
    pending_.push_back(InputEvent::ofKey(key::Escape));
    if (kind == KEY_CODE_YES) {
      if (const auto code = keys_->functionKey(static_cast<int>(next))) pending_.push_back(InputEvent::ofKey(*code));
    } else {
      takeCharacter(static_cast<char32_t>(next));
    }
  }
}

// An escape sequence curses did not know: dropped whole rather than delivered as keys. A mouse
// report in the SGR form that curses was not told of is no key: it is taken, or dropped quietly
// when reports were not asked for.
void CursesTerminal::skipUnknownSequence(char32_t introducer) {
  wint_t next = 0;
  if (introducer == 'O') {
    wget_wch(stdscr, &next);
    refuseKey();
    return;
  }
  std::string parameters;
  int kind = ERR;
  while ((kind = wget_wch(stdscr, &next)) == OK && next >= 0x20 && next < 0x40) {
    if (parameters.size() < MouseReportLimit) parameters += static_cast<char>(next);
  }
  const bool complete = kind == OK && next >= 0x40 && next < 0x7F;
  if (complete && parameters.starts_with('<') && (next == 'M' || next == 'm')) {
    const auto event = sgrMouseEvent(std::string_view(parameters).substr(1), static_cast<char>(next));
    if (event && mouseOn_) pending_.push_back(InputEvent::ofMouse(*event));
    return;
  }
  refuseKey();
}

void CursesTerminal::waitForInput(int timeoutMs) {
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  if (ready <= 0) return;
  // Every complete key was taken before the wait, so a hang-up here leaves nothing to read, and
  // readable with nothing waiting is the end of the input.
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    inputClosed_ = true;
  } else if ((fds[0].revents & POLLIN) != 0) {
    int waiting = 0;
    if (ioctl(inputFd_, FIONREAD, &waiting) != 0 || waiting == 0) inputClosed_ = true;
  }
}

int CursesTerminal::readKey() { return nextEvent(true).key; }

InputEvent CursesTerminal::readInput() { return nextEvent(false); }

// Waits for the next event; keysOnly drops the mouse events that come before a key.
InputEvent CursesTerminal::nextEvent(bool keysOnly) {
  const bool blinks = rules_.blink == BlinkStyle::Program;
  nextBlink_ = std::chrono::steady_clock::now() + BlinkPeriod;
  InputEvent taken;
  // A wait that goes on after the program was stopped and continued is a fresh one.
  std::optional<int> announcedAfter;
  while (!endRequested()) {
    answerSignals();
    if (pending_.empty() && readEvent()) continue;
    if (!pending_.empty()) {
      const InputEvent event = pending_.front();
      pending_.pop_front();
      if (keysOnly && event.isMouse()) continue;
      taken = event;
      break;
    }
    const bool anyBlinking =
        blinks && !pictureShown_ && std::find(blinkingRows_.begin(), blinkingRows_.end(), true) != blinkingRows_.end();
    int timeoutMs = -1;
    if (anyBlinking) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          nextBlink_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        setBlinkDark(!blinkDark_);
        nextBlink_ += BlinkPeriod;
        continue;
      }
      timeoutMs = static_cast<int>(left.count()) + 1;
    }
    if (announcedAfter != continuations_) {
      announceKeyWait();
      announcedAfter = continuations_;
    }
    waitForInput(timeoutMs);
  }
  // Between keys the blinking cells stay lit, as the program may be busy for a while.
  setBlinkDark(false);
  return taken;
}

bool CursesTerminal::keyReady() {
  if (endRequested()) return false;
  answerSignals();
  // Mouse events ahead of the next key would be dropped by readKey anyway.
  for (;;) {
    while (!pending_.empty() && pending_.front().isMouse()) pending_.pop_front();
    if (!pending_.empty() || !readEvent()) break;
  }
  return !pending_.empty();
}

bool CursesTerminal::inputReady() {
  if (endRequested()) return false;
  answerSignals();
  while (pending_.empty() && readEvent()) {
  }
  return !pending_.empty();
}

void CursesTerminal::beep() { ::beep(); }

void CursesTerminal::waitTicks(int n) {
  if (n <= 0) return;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const auto wait = static_cast<long long>(n * 1e9 / TicksPerSecond);
  const long long nanoseconds = deadline.tv_nsec + wait % 1000000000LL;
  deadline.tv_sec += static_cast<time_t>(wait / 1000000000LL + nanoseconds / 1000000000LL);
  deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    if (endRequested()) return;
  }
}

}  // namespace platform

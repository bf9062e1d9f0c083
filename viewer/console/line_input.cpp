/*
 * Runs a one-line editor on the status row until Enter or Esc. readLine saves the cursor and the
 * row, feeds mapped keys one by one to a LineEditor, and puts both back afterwards. The editor
 * holds the text, the cursor position and the insert or overwrite mode; each change of text goes
 * through redraw, while plain cursor moves only reposition the cursor. The position stays between
 * 0 and the text length.
 */
#include "viewer/console/line_input.h"

#include <algorithm>

namespace viewer {
namespace {

class LineEditor {
 public:
  LineEditor(Console& console, std::string_view preset, std::string_view prompt)
      : console_(console), screen_(console.screen) {
    prompt = prompt.substr(0, 78);
    start_ = prompt.empty() ? 0 : static_cast<int>(prompt.size()) + 1;
    // One column is kept free for the cursor behind a full line: the prompt "Search:" gives a
    // start of 8 and a limit of 71, so the cursor can still stand in column 79.
    limit_ = 79 - start_;
    // A preset longer than the row holds is cut to what fits.
    text_ = std::string(preset.substr(0, static_cast<std::size_t>(limit_)));
    const std::uint8_t attr = screen_.attrs.statusAttr;
    if (!prompt.empty()) {
      screen_.putText(prompt, StatusRow, 0, attr);
      screen_.putText(" ", StatusRow, start_ - 1, attr);
    }
    redraw();
    screen_.setCursorShape(CursorShape::Block);
  }

  // Handles one key; returns the key when it ends the input, else 0.
  int handle(int code) {
    // Any first key uses up the flag, even a cursor move, so typing replaces the preset only when
    // it comes first.
    const bool firstKey = firstKey_;
    firstKey_ = false;
    if (code == key::Enter || code == key::Escape) return code;
    if (code >= 32 && code <= 126) {
      type(static_cast<char>(code), firstKey);
      return 0;
    }
    switch (code) {
      case key::Backspace:
        if (pos_ == 0) return refuse();
        --pos_;
        erase();
        break;
      case key::Del:
        if (pos_ >= length()) return refuse();
        erase();
        break;
      case key::Left:
        if (pos_ == 0) return refuse();
        moveTo(pos_ - 1);
        break;
      case key::Right:
        if (pos_ >= length()) return refuse();
        moveTo(pos_ + 1);
        break;
      case key::Home:
        if (pos_ == 0) return refuse();
        moveTo(0);
        break;
      case key::End:
        if (pos_ >= length()) return refuse();
        moveTo(length());
        break;
      case key::Ins:
        overwrite_ = !overwrite_;
        screen_.setCursorShape(overwrite_ ? CursorShape::Normal : CursorShape::Block);
        break;
      case key::CtrlLeft:
        if (pos_ == 0) return refuse();
        moveTo(wordLeft());
        break;
      case key::CtrlRight:
        if (pos_ >= length()) return refuse();
        moveTo(wordRight());
        break;
      case key::CtrlT:
      case key::CtrlY:
        break;
      default:
        return refuse();
    }
    return 0;
  }

  const std::string& text() const { return text_; }

 private:
  int length() const { return static_cast<int>(text_.size()); }
  bool spaceAt(int i) const { return i >= 0 && i < length() && text_[static_cast<std::size_t>(i)] == ' '; }

  int refuse() {
    console_.keyboard.beep();
    return 0;
  }

  void type(char c, bool firstKey) {
    if (firstKey) {
      text_.assign(1, c);
      pos_ = 1;
    } else if (!overwrite_) {
      if (length() >= limit_) {
        refuse();
        return;
      }
      text_.insert(static_cast<std::size_t>(pos_), 1, c);
      ++pos_;
    } else {
      // Only the position counts here: a full line can still be overwritten, but not extended.
      if (pos_ >= limit_) {
        refuse();
        return;
      }
      if (pos_ == length()) text_ += c;
      else text_[static_cast<std::size_t>(pos_)] = c;
      ++pos_;
    }
    redraw();
  }

  void erase() {
    text_.erase(static_cast<std::size_t>(pos_), 1);
    redraw();
  }

  // Goes to the start of the current word, or of the one before when already there. In "ab cd",
  // position 5 gives 3, and 3 gives 0.
  int wordLeft() const {
    int p = pos_;
    if (spaceAt(p) || spaceAt(p - 1)) {
      do --p;
      while (p > 0 && spaceAt(p));
    }
    while (p > 0 && !spaceAt(p)) --p;
    if (spaceAt(p)) ++p;
    return p;
  }

  int wordRight() const {
    int p = pos_;
    while (p < length() && !spaceAt(p)) ++p;
    while (p < length() && spaceAt(p)) ++p;
    return p;
  }

  void moveTo(int p) {
    pos_ = p;
    screen_.setCursorPosition(StatusRow, start_ + pos_);
  }

  void redraw() {
    const std::uint8_t attr = screen_.attrs.statusAttr;
    screen_.putText(text_, StatusRow, start_, attr);
    // Blanks the rest of the row, which wipes what a longer text left behind.
    screen_.fillCells(static_cast<std::uint16_t>(attr << 8 | ' '), StatusRow, start_ + length(),
                      80 - start_ - length());
    screen_.refreshRows(StatusRow, 1);
    screen_.setCursorPosition(StatusRow, start_ + pos_);
  }

  Console& console_;
  Screen& screen_;
  std::string text_;
  int start_ = 0;
  int limit_ = 79;
  int pos_ = 0;
  bool firstKey_ = true;
  bool overwrite_ = false;
};

}  // namespace

int readLine(Console& console, std::string_view preset, std::string& text, std::string_view prompt) {
  Screen& screen = console.screen;
  screen.saveCursor();
  const auto saved = screen.saveRows(StatusRow, 1);
  LineEditor editor(console, preset, prompt);
  int ended = 0;
  while (ended == 0) {
    const int code = console.keyboard.getKey();
    // An end request makes the key read return 0, which handle would only refuse, so it has to be
    // checked first or the loop would not end.
    ended = console.keyboard.endRequested() ? key::Escape : editor.handle(code);
  }
  // Assigned only now; the editor copied preset at the start, so preset may be a view of text
  // itself.
  text = editor.text();
  screen.restoreRows(saved);
  screen.refreshRows(StatusRow, 1);
  screen.restoreCursor();
  return ended;
}

}  // namespace viewer

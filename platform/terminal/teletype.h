// The quiz's terminal: a PC teletype on the terminal's normal screen. Characters show as their code
// page 437 glyphs, line feed and carriage return act as the BIOS teletype makes them act (line feed
// down, carriage return to column 1, no output post-processing), the screen is cleared and the
// cursor moved only on request, and keys are read in raw mode, one key at a time, lines being
// echoed and edited by the quiz itself (teletype_keyboard.h). No byte of quiz text reaches the
// terminal as a control code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/signals.h"
#include "platform/terminal/teletype_keyboard.h"

namespace platform {

inline constexpr int TeletypeRows = 25;
inline constexpr int TeletypeColumns = 80;

class Teletype {
 public:
  virtual ~Teletype() = default;

  // Writes one character as the BIOS teletype does: bell (07h), backspace (08h), line feed (0Ah)
  // and carriage return (0Dh) act; every other byte shows as its glyph and moves the cursor on, to
  // the start of the next row after column 80.
  virtual void putCharacter(std::uint8_t byte) = 0;
  // Writes each byte of text as putCharacter does; a teletype may take the bytes all at once.
  virtual void putText(std::string_view text) {
    for (const char c : text) putCharacter(static_cast<std::uint8_t>(c));
  }
  // Blanks the screen and puts the cursor at row 1, column 1.
  virtual void clearScreen() = 0;
  // Moves the cursor to row, column, counted from 1 and held within 25 x 80.
  virtual void moveCursor(int row, int column) = 0;

  // Takes one key and drops it, leaving any keys typed after it for the next read. False when
  // input has ended instead: Ctrl+C typed or the input closed.
  virtual bool waitAnyKey() = 0;
  // Reads one typed line, echoed and editable by Backspace; keys that are not characters (arrows,
  // Home, End, Delete, function keys) are ignored. Enter ends it and leaves the cursor at column 1
  // of the next row. Characters past maxLength are dropped. Typed characters come back as CP437
  // bytes. nullopt when input has ended instead, as for waitAnyKey.
  virtual std::optional<std::string> readLine(std::size_t maxLength) = 0;
};

// The teletype on file descriptors, normally the standard input and output. Where they are
// terminals their modes are changed for the quiz and put back by the destructor, and also when a
// signal or a crash ends the program (platform/system/signals.h); those signals then end it as
// they would have. A stop from outside (SIGTSTP) gives the shell its modes back until the quiz
// is continued, and so does Ctrl+Z typed at the terminal. Only one may exist at a time.
class TerminalTeletype final : public Teletype {
 public:
  // unicodeGlyphs: write glyphs as UTF-8, and read what is typed at a terminal as UTF-8; otherwise
  // glyphs are plain ASCII stand-ins. Input that is not a terminal is taken as CP437 bytes.
  TerminalTeletype(int in, int out, bool unicodeGlyphs);
  ~TerminalTeletype() override;
  TerminalTeletype(const TerminalTeletype&) = delete;
  TerminalTeletype& operator=(const TerminalTeletype&) = delete;

  void putCharacter(std::uint8_t byte) override;
  void clearScreen() override;
  void moveCursor(int row, int column) override;
  bool waitAnyKey() override;
  std::optional<std::string> readLine(std::size_t maxLength) override;

 private:
  // The quiz's modes on the terminal: keys raw, output unprocessed.
  void enterQuizModes();
  // Gives the shell its modes, stops the quiz (or its whole job) and takes the quiz's modes back
  // once it is continued.
  void stopForJobControl(bool wholeJob);
  // Stops, continues or ignores a resize as the recorded signals ask; true when the quiz was
  // continued after a stop.
  bool answerSignals();
  void writeGlyph(std::uint8_t byte);
  void flush();
  // What has been typed, for the keyboard (TypedBytes). Flushes the output first, so that the
  // screen shows everything before a key is awaited.
  std::optional<std::string> typedBytes(int timeoutMs);

  int in_;
  int out_;
  bool unicodeGlyphs_;
  ProgramSignals signals_;
  int column_ = 0;
  std::string output_;
  TeletypeKeyboard keyboard_;
};

}  // namespace platform

// The quiz's keyboard: typed bytes taken one key at a time, and the key wait and line input of DOS
// built on them. A key is what one key press sends: a byte, an escape sequence, a UTF-8 character,
// a NUL with the scan code after it (a PC's extended key), or a carriage return with the line feed
// that came with it. Whatever was typed beyond the key stays for the next read, so keys typed
// ahead or pasted are never lost.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Teletype;

// The bytes typed since the last call, waiting up to timeoutMs for the first of them (-1: for as
// long as it takes). Empty when nothing came in time, nullopt when the input has ended.
using TypedBytes = std::function<std::optional<std::string>(int timeoutMs)>;

class TeletypeKeyboard {
 public:
  // utf8: the keys send UTF-8, and the characters typed become their CP437 bytes.
  TeletypeKeyboard(TypedBytes typed, bool utf8);

  // The bytes of the next key; nullopt when the input has ended.
  std::optional<std::string> nextKey();

  // Takes one key and drops it. False when it is Ctrl+C (shown as ^C on echo) or the input has
  // ended instead.
  bool waitAnyKey(Teletype& echo);

  // Reads a line as DOS's buffered input does, echoed on echo: characters are taken (those past
  // maxLength dropped), Backspace takes back the last one, Enter ends the line and echoes carriage
  // return and line feed; every other key is ignored whole. nullopt for Ctrl+C (shown as ^C), or
  // when the input ends before a key came; a line cut short by the end of input is given as it is.
  std::optional<std::string> readLine(std::size_t maxLength, Teletype& echo);

 private:
  // The next byte without taking it, waiting up to timeoutMs for one to arrive.
  std::optional<unsigned char> peek(int timeoutMs);
  void takeInto(std::string& key);
  void takeEscapeSequence(std::string& key);
  void takeUtf8Continuation(std::string& key);
  // Backspace or a character of the line: the line and its echo changed as the key asks.
  void editLine(std::string& line, const std::string& key, std::size_t maxLength,
                Teletype& echo) const;

  TypedBytes typed_;
  bool utf8_;
  std::string pending_;
  std::size_t position_ = 0;
  bool afterCarriageReturn_ = false;
};

// The CP437 bytes for text typed as UTF-8: each character that the code page has becomes its byte,
// any other character a "?", and bytes that are not UTF-8 stay as they are.
std::string typedTextToCp437(std::string_view typed);

}  // namespace platform

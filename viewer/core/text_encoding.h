// Which encoding a text file is in. A file that is valid UTF-8 and holds at least one character
// beyond ASCII is UTF-8; any other file (pure ASCII, or bytes that are not UTF-8) is CP437, read as
// the PC wrote it. The reader shows a UTF-8 file through the CP437 screen: its lines hold the
// CP437 bytes of its characters (platform/terminal/transliteration.h), so searching, marking and
// printing work on the bytes shown.
#pragma once

#include <cstddef>
#include <cstdint>

namespace viewer {

enum class TextEncoding : std::uint8_t { Cp437, Utf8 };

// One character decoded from UTF-8.
struct Utf8Character {
  char32_t code = 0;
  int size = 0;  // bytes it takes; 0 when the bytes are no (complete) UTF-8 character
};

// The character at data, of which available bytes are there. Overlong forms, surrogates and code
// points past U+10FFFF are not UTF-8.
Utf8Character decodeUtf8(const unsigned char* data, std::size_t available);

// Follows a text as it is read, piece by piece, so that no byte is looked at twice and a file that
// cannot be UTF-8 is given up on at its first wrong byte.
class Utf8Detector {
 public:
  enum class Verdict { Ascii, Utf8SoFar, NotUtf8 };

  void feed(const char* data, std::size_t size);
  // The whole text was fed: a character cut off at the end makes it not UTF-8.
  void finish();
  Verdict verdict() const { return verdict_; }

 private:
  void takeCharacter(const unsigned char* data, std::size_t available, std::size_t& at);

  Verdict verdict_ = Verdict::Ascii;
  unsigned char pending_[4] = {};
  std::size_t pendingSize_ = 0;
};

// Rewrites size bytes of valid UTF-8 in place as the CP437 bytes shown for them and returns how
// many there are now; never more than before.
std::size_t convertUtf8ToCp437(char* text, std::size_t size);

}  // namespace viewer

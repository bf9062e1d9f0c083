#include "examiner/quiz_printer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace examiner {
namespace {

constexpr char Escape = '\x1b';
// Parameters are held below this, so a long run of digits cannot overflow; the teletype keeps the
// cursor on the screen anyway.
constexpr int ParameterLimit = 10000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Two backslashes and a digit at i.
bool isCodeEscape(std::string_view text, std::size_t i) {
  return i + 2 < text.size() && text[i] == '\\' && text[i + 1] == '\\' && isDigit(text[i + 2]);
}

// The character of the code escape at i (low 8 bits of the number); i moves past the digits.
std::uint8_t readCodeEscape(std::string_view text, std::size_t& i) {
  unsigned code = 0;
  for (i += 2; i < text.size() && isDigit(text[i]); ++i) code = (code * 10 + (text[i] - '0')) & 0xFF;
  return static_cast<std::uint8_t>(code);
}

// Carries out the control sequence whose parameters start at i; returns the index after it. A
// sequence cut off by the end of the text does nothing.
std::size_t runControlSequence(platform::Teletype& screen, std::string_view text, std::size_t i) {
  std::array<int, 2> parameters = {1, 1};
  std::size_t index = 0;
  bool digitsStarted = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      if (index < parameters.size()) {
        int& value = parameters[index];
        if (!digitsStarted) value = 0;
        value = std::min(value * 10 + (c - '0'), ParameterLimit);
        digitsStarted = true;
      }
    } else if (c == ';') {
      if (index < parameters.size()) ++index;
      digitsStarted = false;
    } else {
      break;
    }
  }
  if (i == text.size()) return i;
  const char final = text[i];
  if (final == 'J' && parameters[0] == 2) {
    screen.clearScreen();
  } else if (final == 'H') {
    screen.moveCursor(parameters[0], parameters[1]);
  } else {
    screen.putCharacter(static_cast<std::uint8_t>(final));
  }
  return i + 1;
}

// Where the bytes from i on that stand for themselves end: at the next escape or the end.
std::size_t plainEnd(std::string_view text, std::size_t i) {
  const char* start = text.data() + i;
  std::size_t length = text.size() - i;
  if (const void* escape = std::memchr(start, Escape, length)) length = static_cast<const char*>(escape) - start;
  if (const void* backslash = std::memchr(start, '\\', length)) length = static_cast<const char*>(backslash) - start;
  return i + length;
}

}  // namespace

void printText(platform::Teletype& screen, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Most text holds no escape: it goes to the teletype as one piece.
    const std::size_t plain = plainEnd(text, i);
    if (plain > i) {
      screen.putText(text.substr(i, plain - i));
      i = plain;
      continue;
    }
    const char c = text[i];
    if (c == Escape && i + 1 < text.size() && text[i + 1] == '[') {
      i = runControlSequence(screen, text, i + 2);
    } else if (c == '\\' && i + 2 < text.size() && text[i + 1] == '#' && text[i + 2] == '[') {
      i = runControlSequence(screen, text, i + 3);
    } else if (isCodeEscape(text, i)) {
      screen.putCharacter(readCodeEscape(text, i));
    } else {
      screen.putCharacter(static_cast<std::uint8_t>(c));
      ++i;
    }
  }
}

std::string fileText(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      bytes += Escape;
      i += 2;
    } else if (isCodeEscape(text, i)) {
      bytes += static_cast<char>(readCodeEscape(text, i));
    } else {
      bytes += text[i++];
    }
  }
  return bytes;
}

void moveCursor(platform::Teletype& screen, int row, int column) {
  // Written in place: the cursor moves on every question page, and building a string for the
  // sequence cost more than carrying it out.
  std::array<char, 2 * std::numeric_limits<int>::digits10 + 8> sequence;
  char* const last = sequence.data() + sequence.size();
  char* end = sequence.data();
  *end++ = Escape;
  *end++ = '[';
  end = std::to_chars(end, last, row).ptr;
  *end++ = ';';
  end = std::to_chars(end, last, column).ptr;
  *end++ = 'H';
  printText(screen, std::string_view(sequence.data(), static_cast<std::size_t>(end - sequence.data())));
}

// What printing ESC "[2J" comes to, done at once: every page of the quiz starts with it.
void clearScreen(platform::Teletype& screen) { screen.clearScreen(); }

}  // namespace examiner

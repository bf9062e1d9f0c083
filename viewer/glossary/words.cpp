/*
 * Finds words in the visible part of text lines, within one line and, by repeating that line by
 * line, across a document. A word is a run of ASCII letters and digits in which a joiner
 * (apostrophe, hyphen, full stop or underscore) counts only between two of them, so don't is one
 * word and a--b is two. Spans hold inclusive first and last columns, and a search that fails
 * returns a span that is not found.
 */
#include "viewer/glossary/words.h"

#include <algorithm>

namespace viewer::glossary {
namespace {

// Answers false for columns outside the text, which lets the extend loops probe two places ahead
// without checks of their own.
bool isWordChar(std::string_view text, int i) {
  if (i < 0 || i >= static_cast<int>(text.size())) return false;
  const char c = text[static_cast<std::size_t>(i)];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isJoiner(std::string_view text, int i) {
  if (i < 0 || i >= static_cast<int>(text.size())) return false;
  const char c = text[static_cast<std::size_t>(i)];
  return c == '\'' || c == '-' || c == '.' || c == '_';
}

// From a word character, the first column of its word.
int extendLeft(std::string_view text, int start) {
  while (isWordChar(text, start - 1) || (isJoiner(text, start - 1) && isWordChar(text, start - 2))) --start;
  return start;
}

// From a word character, the last column of its word.
int extendRight(std::string_view text, int end) {
  while (isWordChar(text, end + 1) || (isJoiner(text, end + 1) && isWordChar(text, end + 2))) ++end;
  return end;
}

}  // namespace

// A negative length gives an empty line, and one beyond stored is cut to stored.
std::string_view visibleText(const TextLine& line) {
  return line.text.substr(0, static_cast<std::size_t>(std::clamp(line.length, 0, line.stored)));
}

Span wordAt(std::string_view text, int column) {
  if (column < 0 || column >= static_cast<int>(text.size())) return {};
  int start = column;
  if (!isWordChar(text, column)) {
    // A joiner right after a word character belongs to that word: column 3 of "end." gives columns
    // 0 to 2, and column 1 of "x-ray" gives 0 to 4.
    if (!isJoiner(text, column) || !isWordChar(text, column - 1)) return {};
    start = column - 1;
  }
  return {extendLeft(text, start), extendRight(text, start)};
}

// Extends only to the right, so column must not lie inside a word, or the word's first part would
// be lost. prevWordInLine has the mirrored rule.
Span nextWordInLine(std::string_view text, int column) {
  for (int i = std::max(column, 0); i < static_cast<int>(text.size()); ++i) {
    if (isWordChar(text, i)) return {i, extendRight(text, i)};
  }
  return {};
}

Span prevWordInLine(std::string_view text, int column) {
  for (int i = std::min(column, static_cast<int>(text.size()) - 1); i >= 0; --i) {
    if (isWordChar(text, i)) return {extendLeft(text, i), i};
  }
  return {};
}

// Prefers the left even when the right is nearer: with words at 0 to 1 and 6 to 7, column 5 gives
// the first. For a column past the text, the search to the left has already covered the whole
// line.
Span wordNearColumn(std::string_view text, int column) {
  if (const Span word = wordAt(text, column); word.found()) return word;
  const int length = static_cast<int>(text.size());
  if (const Span word = prevWordInLine(text, std::min(column, length - 1)); word.found()) return word;
  if (length > column) return nextWordInLine(text, column);
  return {};
}

LineSpan nextWord(const Document& document, std::int32_t line, int column) {
  for (std::int32_t l = line; l >= 0 && l <= document.last(); ++l, column = 0) {
    if (const Span word = nextWordInLine(visibleText(document.line(l)), column); word.found()) {
      return {l, word};
    }
  }
  return {};
}

LineSpan prevWord(const Document& document, std::int32_t line, int column) {
  for (std::int32_t l = line; l >= 0 && l <= document.last(); --l) {
    const std::string_view text = visibleText(document.line(l));
    if (l != line) column = static_cast<int>(text.size()) - 1;
    if (const Span word = prevWordInLine(text, column); word.found()) return {l, word};
  }
  return {};
}

// Both ends of the range are included. A range with from past to finds nothing, which is how Down
// on the last line ends.
LineSpan wordNearColumnDown(const Document& document, std::int32_t from, std::int32_t to, int column) {
  if (from < 0 || to > document.last()) return {};
  for (std::int32_t l = from; l <= to; ++l) {
    if (const Span word = wordNearColumn(visibleText(document.line(l)), column); word.found()) {
      return {l, word};
    }
  }
  return {};
}

LineSpan wordNearColumnUp(const Document& document, std::int32_t from, std::int32_t to, int column) {
  if (to < 0 || from > document.last()) return {};
  for (std::int32_t l = from; l >= to; --l) {
    if (const Span word = wordNearColumn(visibleText(document.line(l)), column); word.found()) {
      return {l, word};
    }
  }
  return {};
}

}  // namespace viewer::glossary

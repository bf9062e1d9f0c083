/*
 * Finds links in plain text lines and takes them apart. The two span scanners work on one line,
 * and the line-range searches call them for line after line. The result goes into the cursor
 * fields of Document through takeLink or the first-link functions, and splitLink later reads those
 * same fields back to get at the link's text. The remaining functions turn the two words of a link
 * into a kind and a cursor position, with parsePosition calling parseNumber twice on one shrinking
 * view.
 */
#include "viewer/core/links.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/system/ascii_case.h"

namespace viewer {
namespace {

// A column outside the text yields 0, the same value as a NUL byte, so the forward scanner stops
// on either. Bytes are read unsigned, as in asByte, so that characters above 0x7F compare equal.
int byteAt(std::string_view text, int column) {
  return column >= 0 && column < static_cast<int>(text.size())
             ? static_cast<unsigned char>(text[static_cast<std::size_t>(column)])
             : 0;
}

int asByte(char c) { return static_cast<unsigned char>(c); }

}  // namespace

Span findLinkForward(std::string_view text, int from, int length, Delimiters d) {
  length = std::min(length, static_cast<int>(text.size()));
  for (int a = std::max(from, 0); a < length && byteAt(text, a) != 0; ++a) {
    if (byteAt(text, a) != asByte(d.leading)) continue;
    for (int b = a + 1; b < length && byteAt(text, b) != 0; ++b) {
      if (byteAt(text, b) == asByte(d.trailing)) return {a, b};
    }
    // No later leading delimiter is tried: a trailing one that could close it would also have
    // closed this one. In "a <b> c" the scan from 0 gives {2, 4}.
    return {};
  }
  return {};
}

Span findLinkBackward(std::string_view text, int from, Delimiters d) {
  // A trailing delimiter at column 0 can have nothing before it, so the loop ends at 1. In "<a>
  // <b>" a scan from 6 gives {4, 6}, and one from 3 gives {0, 2}.
  for (int a = std::min(from, static_cast<int>(text.size()) - 1); a > 0; --a) {
    if (byteAt(text, a) != asByte(d.trailing)) continue;
    for (int b = a - 1; b >= 0; --b) {
      if (byteAt(text, b) == asByte(d.leading)) return {b, a};
    }
    return {};
  }
  return {};
}

LineSpan findLinkInLines(const Document& document, std::int32_t line, std::int32_t stop, int from,
                         Delimiters d) {
  if (line < 0 || line > document.last()) return {};
  stop = std::min(stop, document.last());
  // The starting column applies to the first line only; from is reset to 0 for the lines after it.
  // When line lies past stop the loop doesn't run and no link is returned.
  for (std::int32_t l = line; l <= stop; ++l, from = 0) {
    const TextLine text = document.line(l);
    const Span span = findLinkForward(text.text, from, text.length, d);
    if (span.found()) return {l, span};
  }
  return {};
}

LineSpan findLinkBackInLines(const Document& document, std::int32_t line, std::int32_t stop,
                             Delimiters d) {
  if (line > document.last()) line = document.last();
  for (std::int32_t l = line; l >= std::max(stop, 0); --l) {
    const TextLine text = document.line(l);
    const Span span = findLinkBackward(text.text, text.length - 1, d);
    if (span.found()) return {l, span};
  }
  return {};
}

void takeLink(Document& document, const LineSpan& link) {
  document.cursorLine = link.line;
  document.linkStart = link.span.start;
  document.linkEnd = link.span.end;
  document.cursorActive = true;
}

void takeLineWithoutLink(Document& document, std::int32_t line) {
  document.cursorLine = line;
  document.linkStart = document.linkEnd = -1;
  document.cursorActive = false;
}

bool firstLinkOfLine(Document& document, Delimiters d) {
  // Set even when the line has no link. The cursor then stands on the line with linkStart and
  // linkEnd at -1, a state that nextLink and previousLink handle separately.
  document.cursorActive = true;
  const TextLine text = document.line(document.cursorLine);
  const Span span = findLinkForward(text.text, 0, text.length, d);
  document.linkStart = span.start;
  document.linkEnd = span.end;
  return span.found();
}

bool firstVisibleLink(Document& document, Delimiters d) {
  const TextLine text = document.line(document.cursorLine);
  // The limit is exclusive and both delimiters must lie inside it. With columnOffset 20, a link
  // ending at column 99 can be found but one ending at column 100 cannot.
  const int limit = std::min(text.length, document.columnOffset + 80);
  const Span span = findLinkForward(text.text, document.columnOffset, limit, d);
  document.cursorActive = span.found();
  document.linkStart = span.start;
  document.linkEnd = span.end;
  return span.found();
}

bool splitWords(std::string_view source, LinkParts& parts) {
  const auto skipSpaces = [&source] {
    const std::size_t n = source.find_first_not_of(' ');
    source.remove_prefix(n == std::string_view::npos ? source.size() : n);
  };
  skipSpaces();
  if (source.empty()) return false;
  const std::size_t wordEnd = std::min(source.find(' '), source.size());
  if (wordEnd > LinkPartLimit) return false;
  std::string target(source.substr(0, wordEnd));
  source.remove_prefix(wordEnd);
  skipSpaces();
  if (source.size() > LinkPartLimit) return false;
  // parts is written only after both lengths have passed, so a refused source leaves it as it was.
  // "  FILE 3 2" gives target "FILE" and argument "3 2"; spaces at the end of the argument are
  // kept.
  parts.target = std::move(target);
  parts.argument = std::string(source);
  return true;
}

bool splitLink(const Document& document, Delimiters d, LinkParts& parts) {
  const TextLine line = document.line(document.cursorLine);
  const int start = document.linkStart;
  const int end = document.linkEnd;
  if (start < 0 || start >= end || end >= line.length) return false;
  // The span may come from a search match, which takeLink stores in the same fields, so the
  // delimiters are checked again here.
  if (line.at(start) != asByte(d.leading) || line.at(end) != asByte(d.trailing)) return false;
  std::string_view inside = line.text.substr(static_cast<std::size_t>(start + 1),
                                             static_cast<std::size_t>(end - start - 1));
  // A NUL inside the line ended the text for the original string functions.
  inside = inside.substr(0, inside.find('\0'));
  return splitWords(inside, parts);
}

LinkKind linkKindOf(std::string_view target, bool pictureName) {
  constexpr std::array<std::pair<std::string_view, LinkKind>, 5> words = {{
      {"FLAG:", LinkKind::Flag},
      {"TEL:", LinkKind::Telephone},
      {"DOS", LinkKind::Command},
      {"G", LinkKind::Glossary},
      {"CD", LinkKind::Directory},
  }};
  for (const auto& [word, kind] : words) {
    // The words are tried before pictureName is looked at, so "CD" stays a Directory even when
    // pictureName is true.
    if (platform::sameIgnoringAsciiCase(target, word)) return kind;
  }
  return pictureName ? LinkKind::Picture : LinkKind::Document;
}

std::string_view actionWord(LinkKind kind) {
  switch (kind) {
    case LinkKind::Flag: return "FLAG:";
    case LinkKind::Telephone: return "TEL:";
    case LinkKind::Command: return "DOS";
    case LinkKind::Glossary: return "G";
    default: return {};
  }
}

LinkArgument readLinkArgument(std::string_view argument) {
  using Kind = LinkArgument::Kind;
  if (argument.empty()) return {};
  if (argument.front() == '-') {
    if (argument.size() == 1) return {Kind::Unusable, -1, {}};
    // The pattern is a view into argument, so the caller's text must outlive the result. Only the
    // first "-" is removed: "--x" searches for "-x".
    return {Kind::Search, -1, argument.substr(1)};
  }
  const std::int32_t position = parsePosition(argument);
  if (position < 0) return {Kind::Unusable, -1, {}};
  return {Kind::Position, position, {}};
}

int parseNumber(std::string_view& cursor, int limit) {
  while (!cursor.empty() && cursor.front() == ' ') cursor.remove_prefix(1);
  int value = 0;
  while (!cursor.empty()) {
    const char c = cursor.front();
    // The space stays in cursor, and the next call skips it; this is how parsePosition reads its
    // second number. An empty or blank cursor gives 0.
    if (c == ' ') break;
    if (c < '0' || c > '9') return -2;
    value = value * 10 + (c - '0');
    // Checked after every digit, so value is below limit before each multiplication and cannot
    // overflow with the limit parsePosition passes.
    if (value >= limit) return -1;
    cursor.remove_prefix(1);
  }
  return value;
}

std::int32_t parsePosition(std::string_view argument) {
  constexpr int Limit = 0x7FFF;
  const int screen = parseNumber(argument, Limit);
  if (screen <= 0) return -1;
  const int line = parseNumber(argument, Limit);
  // A missing, zero or unreadable second number falls back to the first line of the screen: "3"
  // and "3 x" both give 2 * PageLines, while "3 2" gives one more.
  if (line <= 0) return (screen - 1) * PageLines;
  const std::int64_t position = std::int64_t{screen - 1} * PageLines + (line - 1);
  return position >= Limit ? -1 : static_cast<std::int32_t>(position);
}

}  // namespace viewer

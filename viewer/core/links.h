// Links are plain text: from a leading delimiter to the next trailing delimiter on the same display
// line. These scanners find them afresh at every cursor move; a link's first word is its target and
// the rest its argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/document.h"

namespace viewer {

struct Delimiters {
  char leading = '<';
  char trailing = '>';
};

// A span of one line: the columns of a link's two delimiters, or of a search match.
struct Span {
  int start = -1;
  int end = -1;
  bool found() const { return start >= 0; }
};

// A span in a document.
struct LineSpan {
  std::int32_t line = NoLine;
  Span span;
  bool found() const { return line != NoLine; }
};

// The first link that begins at column from or later and ends before column length; a NUL ends the
// scan.
Span findLinkForward(std::string_view text, int from, int length, Delimiters d);
// The link whose trailing delimiter is the nearest at column from or before (not at column 0),
// paired with the nearest leading delimiter before it.
Span findLinkBackward(std::string_view text, int from, Delimiters d);
// The first link in line from column from, then in each following line up to and including stop.
LineSpan findLinkInLines(const Document& document, std::int32_t line, std::int32_t stop, int from,
                         Delimiters d);
// The last link going from line back through stop, each line from its last column.
LineSpan findLinkBackInLines(const Document& document, std::int32_t line, std::int32_t stop,
                             Delimiters d);

// The cursor on link (a link or a search match found in document), shown.
void takeLink(Document& document, const LineSpan& link);
// The cursor on line, with no link and not shown.
void takeLineWithoutLink(Document& document, std::int32_t line);

// cursorActive on, the link the first of cursorLine (or none); returns whether there was one.
bool firstLinkOfLine(Document& document, Delimiters d);
// The first link of cursorLine within the visible columns; cursorActive says whether found.
bool firstVisibleLink(Document& document, Delimiters d);

// A link's text taken apart. Each part holds at most 79 characters.
struct LinkParts {
  std::string target;
  std::string argument;
};
inline constexpr std::size_t LinkPartLimit = 79;

// First word and the rest, as inside a link; false when nothing but spaces, or a part too long.
bool splitWords(std::string_view source, LinkParts& parts);
// The current link of a text or screen document; false when it is no valid link.
bool splitLink(const Document& document, Delimiters d, LinkParts& parts);

// What following a link does, decided by its target in this order: the four action words (letter
// case aside), "CD", a picture name, and any other name, a document.
enum class LinkKind { Flag, Telephone, Command, Glossary, Directory, Picture, Document };
// pictureName: whether the target names a picture, by the picture layer's rule.
LinkKind linkKindOf(std::string_view target, bool pictureName);
// The word of an action kind ("FLAG:", "TEL:", "DOS", "G"); empty for the kinds that open a place.
std::string_view actionWord(LinkKind kind);

// Where the argument of a link to a text document puts the cursor.
struct LinkArgument {
  enum class Kind {
    None,      // no argument
    Position,  // "N" or "N M": line position
    Search,    // "-text": the first occurrence of pattern
    Unusable,  // anything else ("0 3", "3x", a lone "-"): the reader ignores it
  };
  Kind kind = Kind::None;
  std::int32_t position = -1;
  std::string_view pattern;
};
LinkArgument readLinkArgument(std::string_view argument);

// The number at the cursor (spaces skipped first): -1 when it reaches limit, -2 on a stray byte.
int parseNumber(std::string_view& cursor, int limit);
// "N" is the first line of screen N, "N M" line M of it; -1 when the argument names no line.
std::int32_t parsePosition(std::string_view argument);

}  // namespace viewer

// Words of a page for word selection: runs of letters A to Z, a to z and digits that may hold single
// joiners (' - . _) between two of them, so don't, half-time, x_1 and 3.14 are one word each. Every
// other byte, code page 437 letters included, separates words. Only a line's visible columns are
// searched, never its line end.
#pragma once

#include <cstdint>
#include <string_view>

#include "viewer/core/document.h"
#include "viewer/core/links.h"

namespace viewer::glossary {

// On one line's visible text; Span gives the first and last column of the word.
// The word that holds column (a joiner just after a word counts as inside it).
Span wordAt(std::string_view text, int column);
// The first word that begins at or after column.
Span nextWordInLine(std::string_view text, int column);
// The last word that ends at or before column.
Span prevWordInLine(std::string_view text, int column);
// wordAt; else the last word before the column; else, when the line reaches past the column, the
// first word after it.
Span wordNearColumn(std::string_view text, int column);

// Over the lines of a document.
// nextWordInLine on line from column, then on each following line from its start.
LineSpan nextWord(const Document& document, std::int32_t line, int column);
// prevWordInLine on line at column, then on each earlier line from its end.
LineSpan prevWord(const Document& document, std::int32_t line, int column);
// wordNearColumn at column on each line from `from` to `to` inclusive, going down (or up); the
// first line that has one gives it.
LineSpan wordNearColumnDown(const Document& document, std::int32_t from, std::int32_t to, int column);
LineSpan wordNearColumnUp(const Document& document, std::int32_t from, std::int32_t to, int column);

// The visible columns of a line.
std::string_view visibleText(const TextLine& line);

}  // namespace viewer::glossary

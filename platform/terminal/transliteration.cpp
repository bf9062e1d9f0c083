#include "platform/terminal/transliteration.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/terminal/cp437.h"

namespace platform {
namespace {

struct CodeByte {
  char32_t code;
  unsigned char byte;
};

// The bytes that end lines or the text when read: the characters shown by their glyphs must not
// become them, or a bullet list would turn into a list of tabs and an arrow would end the file.
constexpr bool shapesLines(int byte) { return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0D || byte == 0x1A; }

constexpr bool reversible(int byte) { return cp437ToUnicode[byte] >= 0x80 && !shapesLines(byte); }

constexpr std::size_t reversibleCount() {
  std::size_t n = 0;
  for (int byte = 0; byte < 256; ++byte) n += reversible(byte) ? 1 : 0;
  return n;
}

// Every non-ASCII code point that the screen shows, with its byte, in code point order.
constexpr auto byCodePoint = [] {
  std::array<CodeByte, reversibleCount()> table{};
  std::size_t n = 0;
  for (int byte = 0; byte < 256; ++byte) {
    if (reversible(byte)) table[n++] = {cp437ToUnicode[byte], static_cast<unsigned char>(byte)};
  }
  std::sort(table.begin(), table.end(), [](CodeByte a, CodeByte b) { return a.code < b.code; });
  return table;
}();

constexpr auto singleBytes = [] {
  std::array<char, 256> bytes{};
  for (int byte = 0; byte < 256; ++byte) bytes[byte] = static_cast<char>(byte);
  return bytes;
}();

struct StandIn {
  char32_t code;
  std::string_view text;
};

// Stand-ins for characters the code page lacks, in code point order.
constexpr StandIn standIns[] = {
    {0x00A6, "|"},   {0x00A8, "\""},  {0x00AD, ""},    {0x00AF, "-"},   {0x00B3, "3"},
    {0x00B4, "'"},   {0x00B8, ","},   {0x00B9, "1"},   {0x00DE, "Th"},  {0x00FE, "th"},
    {0x0132, "IJ"},  {0x0133, "ij"},  {0x0149, "'n"},  {0x0152, "OE"},  {0x0153, "oe"},
    {0x0218, "S"},   {0x0219, "s"},   {0x021A, "T"},   {0x021B, "t"},   {0x02BC, "'"},
    {0x02C6, "^"},   {0x02DC, "~"},   {0x200B, ""},    {0x200C, ""},    {0x200D, ""},
    {0x200E, ""},    {0x200F, ""},    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},
    {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},   {0x2016, "|"},   {0x2018, "'"},
    {0x2019, "'"},   {0x201A, ","},   {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""},  {0x201F, "\""},  {0x2020, "+"},   {0x2021, "+"},   {0x2024, "."},
    {0x2025, ".."},  {0x2026, "..."}, {0x2028, " "},   {0x2029, " "},   {0x202A, ""},
    {0x202B, ""},    {0x202C, ""},    {0x202D, ""},    {0x202E, ""},    {0x202F, " "},
    {0x2032, "'"},   {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},   {0x2044, "/"},
    {0x205F, " "},   {0x2060, ""},    {0x2066, ""},    {0x2067, ""},    {0x2068, ""},
    {0x2069, ""},    {0x20AC, "EUR"}, {0x2122, "TM"},  {0x2192, "->"},  {0x2212, "-"},
    {0x2215, "/"},   {0x2217, "*"},   {0x2223, "|"},   {0x2260, "!="},  {0x25CB, "o"},
    {0x3000, " "},   {0xFB00, "ff"},  {0xFB01, "fi"},  {0xFB02, "fl"},  {0xFB03, "ffi"},
    {0xFB04, "ffl"}, {0xFEFF, ""},
};
static_assert(std::is_sorted(std::begin(standIns), std::end(standIns),
                             [](const StandIn& a, const StandIn& b) { return a.code < b.code; }));

// The base letters of U+00C0 to U+017F, for the accented letters that the code page lacks.
constexpr std::string_view baseLetters =
    "AAAAAAACEEEEIIII" "DNOOOOOxOUUUUYTs" "aaaaaaaceeeeiiii" "dnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo" "OoOoRrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs";
constexpr char32_t FirstAccented = 0x00C0;
static_assert(baseLetters.size() == 0x0180 - FirstAccented);

}  // namespace

std::string_view cp437ForUnicode(char32_t u) {
  const auto* shown = std::lower_bound(byCodePoint.begin(), byCodePoint.end(), u,
                                       [](CodeByte entry, char32_t code) { return entry.code < code; });
  if (shown != byCodePoint.end() && shown->code == u) return {&singleBytes[shown->byte], 1};

  const auto* standIn = std::lower_bound(std::begin(standIns), std::end(standIns), u,
                                         [](const StandIn& entry, char32_t code) { return entry.code < code; });
  if (standIn != std::end(standIns) && standIn->code == u) return standIn->text;
  if (u >= FirstAccented && u < FirstAccented + baseLetters.size()) return baseLetters.substr(u - FirstAccented, 1);
  if (u >= 0x0300 && u <= 0x036F) return {};  // a combining accent: the letter before it stands
  if (u >= 0x2000 && u <= 0x200A) return " ";  // the typographic spaces
  return "?";
}

bool unsafeOnTerminal(char32_t u) {
  return (u >= 0x80 && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F || u == 0x2028 ||
         u == 0x2029 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace platform

/*
 * Walks the raw bytes of a UTF-8 file beside the display lines cut from it, rebuilding each line's
 * text and noting where in that text each screen column starts. The walk's place, at_, and the
 * columns owed to the next line, carried_, pass from call to call, so lines have to come in file
 * order, one call each.
 */
#include "viewer/core/original_text.h"

#include <algorithm>

#include "platform/terminal/cp437.h"
#include "platform/terminal/transliteration.h"
#include "platform/terminal/utf8.h"
#include "viewer/core/text_encoding.h"

namespace viewer {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char Tab = 0x09;
constexpr char CtrlZ = 0x1A;

}  // namespace

OriginalText::OriginalText(std::string_view file) : file_(file) {
  if (file_.starts_with(ByteOrderMark)) at_ = ByteOrderMark.size();
}

void OriginalText::nextLine(const TextLine& line, ShownLine& shown) {
  shown.clear();
  int column = 0;
  for (; carried_ > 0 && column < line.length; --carried_, ++column) shown.columnStart.push_back(shown.text.size());

  while (column < line.length && at_ < file_.size()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file_.data() + at_);
    const Utf8Character c = decodeUtf8(bytes, file_.size() - at_);
    if (c.size == 0) {  // cannot happen in a file found to be UTF-8; shown as the reader reads it
      takeCharacter(bytes[0], 1, 1, line.length, column, shown);
    } else if (c.code == static_cast<char32_t>(Tab)) {
      const int spaces = std::min(TabWidth - column % TabWidth, WrapWidth - column);
      for (int k = 0; k < spaces; ++k) {
        shown.columnStart.push_back(shown.text.size());
        shown.text += ' ';
      }
      column += spaces;
      ++at_;
    } else if (c.code < 0x80) {
      takeCharacter(c.code, 1, 1, line.length, column, shown);
    } else {
      const int columns = static_cast<int>(platform::cp437ForUnicode(c.code).size());
      takeCharacter(c.code, c.size, columns, line.length, column, shown);
    }
  }
  // Taken before at_ moves past the line end, which would otherwise be counted from the wrong
  // byte.
  takeZeroWidth(shown);

  // The line end, kept in the line as it stands in the file; a Ctrl-Z that ended the line.
  at_ += static_cast<std::size_t>(line.stored - line.length);
  if (line.stored == line.length && at_ < file_.size() && file_[at_] == CtrlZ) ++at_;
}

void OriginalText::takeCharacter(char32_t code, int size, int columns, int length, int& column,
                                 ShownLine& shown) {
  const std::string_view written = file_.substr(at_, static_cast<std::size_t>(size));
  at_ += static_cast<std::size_t>(size);
  if (columns > 0) shown.columnStart.push_back(shown.text.size());
  if (code < 0x80) {
    platform::appendUtf8(shown.text, platform::cp437ToUnicode[code]);
  } else if (platform::unsafeOnTerminal(code)) {
    for (const char c : platform::cp437ForUnicode(code)) {
      platform::appendUtf8(shown.text, platform::cp437ToUnicode[static_cast<unsigned char>(c)]);
    }
  } else {
    shown.text += written;
  }
  // The text belongs to the character's first column; further columns point just behind it, and
  // those past length wait in carried_.
  for (int k = 1; k < columns; ++k) {
    if (column + k < length) {
      shown.columnStart.push_back(shown.text.size());
    } else {
      ++carried_;
    }
  }
  column = std::min(column + columns, length);
}

void OriginalText::takeZeroWidth(ShownLine& shown) {
  while (at_ < file_.size()) {
    const Utf8Character c = decodeUtf8(reinterpret_cast<const unsigned char*>(file_.data() + at_), file_.size() - at_);
    // An ASCII byte stops the walk, so a CR or LF is left for nextLine to step over.
    if (c.size < 2 || !platform::cp437ForUnicode(c.code).empty()) return;
    int column = 0;
    takeCharacter(c.code, c.size, 0, 0, column, shown);
  }
}

}  // namespace viewer

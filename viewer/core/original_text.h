// The text of a UTF-8 document as it was written, display line by display line. The document's
// lines hold the CP437 bytes shown for its characters; walking the file beside them, character by
// character, gives each line back in the author's own characters, cut where the reader cuts it.
#pragma once

#include <cstddef>
#include <string_view>

#include "viewer/core/line_store.h"
#include "viewer/core/shown_line.h"

namespace viewer {

class OriginalText {
 public:
  // file: every byte of the document's file, valid UTF-8; it must outlive this.
  explicit OriginalText(std::string_view file);

  // The next display line of the document (lines are taken in order, from the first) as written.
  // Tabs are shown as the spaces they became; an ASCII control byte as its PC glyph, and a
  // character that would steer the terminal (a C1 control, a direction override) as what the
  // reader shows for it.
  void nextLine(const TextLine& line, ShownLine& shown);

 private:
  // Adds the character at the walk's place, which takes `columns` columns of the line (its stand-in's length).
  void takeCharacter(char32_t code, int size, int columns, int length, int& column, ShownLine& shown);
  // Characters that take no column (a combining accent after the line's last letter) belong to it.
  void takeZeroWidth(ShownLine& shown);

  std::string_view file_;
  std::size_t at_ = 0;
  // Columns at the start of the next line that belong to a stand-in begun on this one.
  int carried_ = 0;
};

}  // namespace viewer

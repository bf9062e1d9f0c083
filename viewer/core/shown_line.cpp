/*
 * Builds a line's UTF-8 text byte by byte, one column each.
 */
#include "viewer/core/shown_line.h"

#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"

namespace viewer {

void showCp437(std::string_view bytes, ShownLine& shown) {
  shown.clear();
  for (const char c : bytes) {
    shown.columnStart.push_back(shown.text.size());
    // Without the cast, bytes from 80h could index negatively.
    platform::appendUtf8(shown.text, platform::cp437ToUnicode[static_cast<unsigned char>(c)]);
  }
}

}  // namespace viewer

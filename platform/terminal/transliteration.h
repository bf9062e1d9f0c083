// Unicode text shown through the CP437 screen: a character the code page has becomes its byte,
// one it lacks becomes a stand-in made of characters it has (curly quotes straight, dashes "-",
// the ellipsis "...", an accented letter its base letter), and anything else "?".
#pragma once

#include <string_view>

namespace platform {

// The CP437 bytes that stand for code point u (which must not be ASCII). Never longer than u's
// UTF-8 encoding, so a text can be rewritten in place; may be empty for a character that takes
// no room (a byte order mark, a zero-width space, a combining accent). Never one of the bytes
// that shape a text's lines (00h, tab, LF, CR, Ctrl-Z): their glyphs get stand-ins instead.
std::string_view cp437ForUnicode(char32_t u);

// Whether u is a control or a format character that changes how the text after it is shown on a
// terminal (C1 controls, direction marks and overrides, line and paragraph separators).
bool unsafeOnTerminal(char32_t u);

}  // namespace platform

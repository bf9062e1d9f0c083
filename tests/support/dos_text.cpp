/*
 * Puts a CR before each LF, even after an existing CR.
 */
#include "tests/support/dos_text.h"

namespace testing_support {

std::string dosText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace testing_support

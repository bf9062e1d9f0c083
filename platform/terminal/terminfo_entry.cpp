/*
 * Reads a terminal type's colours and size from terminfo, then puts curses' current terminal back.
 */
#include "platform/terminal/terminfo_entry.h"

#include <curses.h>
#include <term.h>
// Our own field names, not the capability macros.
#undef columns
#undef lines

namespace platform {

std::optional<TerminfoEntry> readTerminfoEntry(const std::string& type) {
  TERMINAL* previous = cur_term;
  int error = 0;
  // Without the error pointer, setupterm would end the program on an unknown type.
  if (setupterm(type.c_str(), -1, &error) != OK) {
    set_curterm(previous);
    return std::nullopt;
  }
  TerminfoEntry entry;
  entry.colours = tigetnum("colors");
  entry.columns = tigetnum("cols");
  entry.rows = tigetnum("lines");
  // set_curterm returns the entry just loaded, so only that one is freed.
  del_curterm(set_curterm(previous));
  return entry;
}

}  // namespace platform

// A look into the terminal database without opening the terminal. Kept apart because the
// database header defines a macro for every capability name (columns, lines, ...).
#pragma once

#include <optional>
#include <string>

namespace platform {

struct TerminfoEntry {
  int colours = -1;  // -1 when the entry has none
  int columns = -1;
  int rows = -1;
};

std::optional<TerminfoEntry> readTerminfoEntry(const std::string& type);

}  // namespace platform

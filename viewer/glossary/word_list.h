// The F2 key list: the glossary's keys one a row, the shown entry's key highlighted, scrolled with
// the cursor keys through the whole index. Only a window of about 120 keys around the highlighted
// one is held; moving past its ends loads a new window from the index file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/viewer.h"
#include "viewer/glossary/glossary.h"

namespace viewer::glossary {

inline constexpr std::string_view WordListPrompt =
    "Select: \x18, \x19, Home, End, PgUp PgDn.  Current: \x1a, F2, Enter.  Previous: \x1b, ESC.";

struct KeyListItem {
  std::string text;
  // The key's record number in the index.
  std::uint16_t number = 0;
};

// Consecutive records of the index; head and tail are the first and last item. top is shown on
// row 0, bottom on the last filled row (23 items after top, or the tail), current is highlighted.
struct KeyListWindow {
  std::vector<KeyListItem> items;
  int top = 0;
  int bottom = 0;
  int current = 0;

  int head() const { return 0; }
  int tail() const { return static_cast<int>(items.size()) - 1; }
  // The current key's screen row.
  int row() const { return current - top; }
};

// Reads count records from record start on (in whole runs of a page, up to the end of the index)
// with currentNumber highlighted on the given row (12 when the row is off the list area).
MessageId buildListWindow(GlossaryIndex& index, int start, int currentNumber, int row, int count,
                          KeyListWindow& window);

// The F2 command; it refuses every document but a glossary entry.
void showWordList(Viewer& viewer, Glossary& glossary);

}  // namespace viewer::glossary

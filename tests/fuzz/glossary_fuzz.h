// What both glossary fuzz targets check: every failure is one of the reader's own messages, and
// nothing held is larger than the files allow.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "viewer/console/messages.h"
#include "viewer/core/line_store.h"
#include "viewer/glossary/entry_document.h"
#include "viewer/glossary/glossary_index.h"
#include "viewer/glossary/word_list.h"

namespace glossary_fuzz {

using namespace viewer;
using namespace viewer::glossary;

inline void require(bool condition) {
  if (!condition) std::abort();
}

inline bool oneOf(MessageId id, std::initializer_list<MessageId> allowed) {
  for (MessageId a : allowed) {
    if (id == a) return true;
  }
  return false;
}

// A problem of a load: one of the four texts, the read diagnostic with its two counts.
inline bool knownLoadProblem(const std::string& problem) {
  if (problem == "GLOSSARY.IDX: bad header" || problem == "GLOSSARY.IDX: Cluttered index file" ||
      problem == "GLOSSARY.IDX not enough memory") {
    return true;
  }
  const std::string start = "read error count ";
  if (problem.rfind(start, 0) != 0) return false;
  const std::size_t nread = problem.find(" nread ");
  return nread != std::string::npos && problem.find_first_not_of("0123456789", start.size()) == nread &&
         nread + 7 < problem.size() && problem.find_first_not_of("0123456789", nread + 7) == std::string::npos;
}

// Looks word up and builds its entry document; returns the lookup's message and the key found.
inline MessageId exerciseEntry(GlossaryIndex& index, const std::string& word, std::size_t textSize, FoundKey& found) {
  std::string key = word;
  const MessageId id = index.findKey(key, found);
  require(oneOf(id, {Ok, ClutteredIndex, SeekError, ReadError}));
  if (id == Ok) require(key.size() <= KeyField && found.recordNumber >= 0);

  LineStore lines;
  std::string asked = word;
  const MessageId built = buildEntryDocument(index, asked, lines);
  require(oneOf(built, {Ok, ClutteredIndex, SeekError, ReadError, EmptyRecord}));
  // Besides the entry's own lines (each at least one byte of text), at most 4 keys on each side.
  if (built == Ok) require(static_cast<std::size_t>(lines.count()) <= textSize + 10);
  return id;
}

// Builds a key-list window around the record found.
inline void exerciseWindow(GlossaryIndex& index, const FoundKey& found) {
  KeyListWindow window;
  const int r = found.recordNumber;
  const MessageId listed = buildListWindow(index, r > 60 ? r - 60 : 0, r, 12, 120, window);
  require(oneOf(listed, {Ok, ReadError, SeekError}));
  if (listed == Ok) {
    require(window.items.size() <= index.recordCount());
    require(window.top <= window.current && window.current <= window.bottom);
    require(window.bottom <= window.tail() && window.bottom - window.top <= 23);
  }
}

// Looks word up and builds its entry document and a key-list window around it.
inline void exercise(GlossaryIndex& index, const std::string& word, std::size_t textSize) {
  FoundKey found;
  if (exerciseEntry(index, word, textSize, found) == Ok) exerciseWindow(index, found);
}

}  // namespace glossary_fuzz

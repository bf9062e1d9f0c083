// A glossary entry as a document: the entry's lines from GLOSSARY.TXT, framed by up to four keys
// of the index on each side (with an empty line between), so the reader sees where it stands.
#pragma once

#include <string>

#include "viewer/console/messages.h"
#include "viewer/core/line_store.h"
#include "viewer/glossary/glossary_index.h"

namespace viewer::glossary {

// Makes the lines of the entry for word (its own key, or the nearest one before it) into lines and
// leaves that key in word. Ok, or NotEnoughMemory, ClutteredIndex, ReadError, SeekError or
// EmptyRecord with lines to be thrown away.
MessageId buildEntryDocument(GlossaryIndex& index, std::string& word, LineStore& lines);

// The white-space bytes that carry an entry on from one line to the next.
bool continuesEntry(char first);

}  // namespace viewer::glossary

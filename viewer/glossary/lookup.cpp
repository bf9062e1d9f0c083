/*
 * Turns a word into a shown glossary document. The prompt and link routines only obtain the word
 * and pass it to lookUpWord, which prepares a history entry, opens the destination and reports a
 * failure on the console.
 */
#include "viewer/glossary/lookup.h"

#include <optional>

#include "viewer/console/line_input.h"
#include "viewer/core/history.h"
#include "viewer/core/links.h"
#include "viewer/core/navigation.h"
#include "viewer/core/open_document.h"

namespace viewer::glossary {

bool lookUpWord(Viewer& viewer, Glossary& glossary, std::string word) {
  if (!glossary.loaded()) {
    showMessage(viewer.console, messageText(IndexNotAvailable));
    return false;
  }
  // Made before opening, while viewer still describes the document being left.
  std::optional<HistoryEntry> entry = makeHistoryEntry(viewer);
  if (!entry) {
    showMessage(viewer.console, messageText(NotEnoughMemory));
    return false;
  }
  // Pushing moves the entry out, so this can run only once per lookup.
  const auto opened = [&] {
    viewer.history.push(std::move(*entry));
    // Word selection kept its prompt on the status row; the entry's page draws its own again.
    viewer.currentDocument.statusOff = false;
  };
  Destination lookedUp(std::move(word), DocKind::Glossary);
  lookedUp.buildEntry = entryBuilder(glossary);
  if (const MessageId id = openAndShow(viewer, viewer.currentDir, std::move(lookedUp), "LOOKUP", opened);
      id != Ok) {
    showMessage(viewer.console, messageText(id));
    return false;
  }
  return true;
}

void promptLookup(Viewer& viewer, Glossary& glossary) {
  std::string typed;
  if (readLine(viewer.console, viewer.searchPattern, typed, "Lookup:") != key::Enter || typed.empty()) {
    return;
  }
  // Stored before the lookup, so a word that fails is still the preset of the next prompt.
  viewer.searchPattern = typed;
  lookUpWord(viewer, glossary, typed);
}

void followGlossaryLink(Viewer& viewer, Glossary& glossary, const std::string& argument) {
  LinkParts words;
  if (!splitWords(argument, words)) {
    showMessage(viewer.console, messageText(MissingDirectoryName));
    return;
  }
  lookUpWord(viewer, glossary, words.target);
}

}  // namespace viewer::glossary

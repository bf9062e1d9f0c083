/*
 * Ties the glossary index and the entry builder to the reader's hooks. The handlers installed here
 * share one Glossary: the load hook replaces its index, and lookups, links and the word commands
 * then work on whatever index it holds. Each handler keeps a share of that state, so it lives as
 * long as the last of them or the returned pointer.
 */
#include "viewer/glossary/glossary.h"

#include <string>

#include "viewer/glossary/entry_document.h"
#include "viewer/glossary/index_format.h"
#include "viewer/glossary/lookup.h"
#include "viewer/glossary/word_list.h"
#include "viewer/glossary/word_selection.h"

namespace viewer::glossary {

void loadGlossary(Viewer& viewer, Glossary& glossary) {
  std::unique_ptr<GlossaryFile> index = openHostFile(viewer.currentDir, IndexName);
  if (!index) return;
  // An index without its text is passed over silently too, and the glossary held before stays.
  std::unique_ptr<GlossaryFile> text = openHostFile(viewer.currentDir, TextName);
  if (!text) return;
  std::string problem;
  std::optional<GlossaryIndex> loaded = GlossaryIndex::read(std::move(index), std::move(text), problem);
  if (!loaded) {
    showMessage(viewer.console, problem);
    return;
  }
  // The files of the glossary replaced are closed here.
  glossary.index = std::move(loaded);
}

EntryBuilder entryBuilder(Glossary& glossary) {
  // Holds a reference, so glossary must outlive the builder; the index is checked at each call, so
  // a later load takes effect.
  return [&glossary](std::string& word, LineStore& lines) {
    if (!glossary.index) return IndexNotAvailable;
    return buildEntryDocument(*glossary.index, word, lines);
  };
}

}  // namespace viewer::glossary

namespace viewer {

std::shared_ptr<glossary::Glossary> installGlossary(Hooks& hooks) {
  auto state = std::make_shared<glossary::Glossary>();
  hooks.loadGlossary = [state](Viewer& viewer) { glossary::loadGlossary(viewer, *state); };
  hooks.buildEntryDocument = [state](std::string& word, LineStore& lines) {
    return glossary::entryBuilder(*state)(word, lines);
  };
  hooks.linkActions["G"] = [state](Viewer& viewer, const std::string& argument) {
    glossary::followGlossaryLink(viewer, *state, argument);
  };
  hooks.commands[Command::Lookup] = [state](Viewer& viewer, int) { glossary::promptLookup(viewer, *state); };
  hooks.commands[Command::WordSelection] = [state](Viewer& viewer, int) {
    glossary::wordSelection(viewer, *state);
  };
  hooks.commands[Command::WordList] = [state](Viewer& viewer, int) { glossary::showWordList(viewer, *state); };
  return state;
}

}  // namespace viewer

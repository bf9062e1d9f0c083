// The three ways to ask for a glossary entry: a "G" link, the "Lookup:" prompt (L) and Enter in
// word selection. Each shows the entry as the new document, with a history entry to come back by.
#pragma once

#include <string>

#include "viewer/core/viewer.h"
#include "viewer/glossary/glossary.h"

namespace viewer::glossary {

// Shows the entry of word's key (or of the nearest key before it). True when it is on screen;
// false after the failure was shown, with the document and the history as they were.
bool lookUpWord(Viewer& viewer, Glossary& glossary, std::string word);

// The L key: asks for a word, preset with the remembered search text, and looks it up. Esc or an
// empty answer does nothing.
void promptLookup(Viewer& viewer, Glossary& glossary);

// A "G" link: looks up the first word of its argument; the rest is not used.
void followGlossaryLink(Viewer& viewer, Glossary& glossary, const std::string& argument);

}  // namespace viewer::glossary

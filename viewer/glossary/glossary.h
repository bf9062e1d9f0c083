// The glossary subsystem as the reader holds it: the loaded index (if any) and the column that
// word selection remembers, owned by the hooks that installGlossary puts into the reader.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "viewer/core/hooks.h"
#include "viewer/core/viewer.h"
#include "viewer/glossary/glossary_index.h"

namespace viewer::glossary {

struct Glossary {
  std::optional<GlossaryIndex> index;
  // Word selection's remembered column: moving up and down keeps to it.
  std::int16_t wordColumn = 0;

  bool loaded() const { return index.has_value(); }
};

// Loads GLOSSARY.IDX and GLOSSARY.TXT of the current directory in place of the glossary held.
// Having none is normal and silent; a damaged index is reported, and the glossary held before
// stays in use.
void loadGlossary(Viewer& viewer, Glossary& glossary);

// What openDocument calls to build a glossary entry document.
EntryBuilder entryBuilder(Glossary& glossary);

}  // namespace viewer::glossary

namespace viewer {

// Fills the glossary's hooks: loading at start-up and after a change of directory, entry
// documents, "G" links, and the L, G/W and F2 commands. Returns the state they share.
std::shared_ptr<glossary::Glossary> installGlossary(Hooks& hooks);

}  // namespace viewer

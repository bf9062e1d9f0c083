// The glossaries of a set as the reader loads them: one per directory that it enters, a directory
// without one keeping the glossary held before. Each is checked once (index missing, damaged,
// older than its text, or a text that the index builder refuses), and the words of "G" links are
// looked up in the glossary in force, as the reader would look them up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/directory_handle.h"
#include "tools/check/findings.h"
#include "tools/check/set_paths.h"
#include "viewer/glossary/glossary_index.h"

namespace tools::check {

// Which glossary is held: an index into the glossaries seen, or none.
using HeldGlossary = int;
inline constexpr HeldGlossary NoGlossary = -1;

class GlossaryChecks {
 public:
  GlossaryChecks(Findings& findings, const SetPaths& paths) : findings_(findings), paths_(paths) {}

  // The glossary held after the reader has loaded the one of directory, held being the one before.
  HeldGlossary enter(const platform::DirectoryHandle& directory, HeldGlossary held);
  // The word of a "G" link at site, looked up in held.
  void checkWord(HeldGlossary held, const std::string& word, const Site& site);

 private:
  // The glossary of directory, checked; nullopt when the reader would load none there.
  std::optional<viewer::glossary::GlossaryIndex> load(const platform::DirectoryHandle& directory);
  void checkText(const std::string& textPath);

  Findings& findings_;
  const SetPaths& paths_;
  std::map<std::string, HeldGlossary> byDirectory_;
  std::vector<viewer::glossary::GlossaryIndex> loaded_;
};

}  // namespace tools::check

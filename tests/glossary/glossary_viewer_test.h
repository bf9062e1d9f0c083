// A reader with the glossary installed, in a scratch directory, for the tests of lookups, the key
// list and word selection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/glossary/glossary_files.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/glossary/glossary.h"

namespace glossary_test {

class GlossaryViewerTest : public testing_support::ViewerTest {
 protected:
  GlossaryViewerTest();

  // Writes GLOSSARY.TXT and GLOSSARY.IDX into the scratch directory (or a folder of it).
  void writeGlossary(const Files& files, const std::string& folder = "");
  // The name on the status row, as "GLOSSARY.APPLE" or "START.TXT".
  std::string statusName() const;
  // Whether a message box showed text at any key read so far.
  bool messageShown(const std::string& text) const;
  // The text of rows 0 to 23 that hold anything, one a line, trailing spaces removed.
  std::string page() const;

  std::shared_ptr<viewer::glossary::Glossary> glossary;
  // "path event" for every track record written.
  std::vector<std::string> track;
};

}  // namespace glossary_test

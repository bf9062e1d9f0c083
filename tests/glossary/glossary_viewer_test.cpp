/*
 * Writes the glossary files a test needs, gathers track records through a hook set in the
 * constructor, and cuts the terminal's rows into short strings that a test can compare.
 */
#include "tests/glossary/glossary_viewer_test.h"

namespace glossary_test {

GlossaryViewerTest::GlossaryViewerTest() : glossary(viewer::installGlossary(viewer.hooks)) {
  viewer.hooks.writeTrackRecord = [this](viewer::Viewer& v, std::string_view event) {
    track.push_back(v.currentDocument.path + " " + std::string(event));
  };
}

void GlossaryViewerTest::writeGlossary(const Files& files, const std::string& folder) {
  dir.write(folder + "GLOSSARY.TXT", files.text);
  dir.write(folder + "GLOSSARY.IDX", files.index);
}

// The name starts after the first double space that follows " of " and ends at the next space. A
// status row without that counter gives an empty string.
std::string GlossaryViewerTest::statusName() const {
  const std::string status = row(24);
  const std::size_t counter = status.find(" of ");
  if (counter == std::string::npos) return "";
  const std::size_t start = status.find("  ", counter) + 2;
  return status.substr(start, status.find(' ', start) - start);
}

bool GlossaryViewerTest::messageShown(const std::string& text) const {
  const std::string boxed = text + " -- HIT ANY KEY";
  // Looks back over the screens kept at each key read, since the box itself is gone once its key
  // is answered.
  for (std::size_t k = 0; k < terminal.displaysAtKeys().size(); ++k) {
    if (terminal.rowTextAtKey(k, 12).find(boxed) != std::string::npos) return true;
  }
  return false;
}

std::string GlossaryViewerTest::page() const {
  std::string out;
  for (int r = 0; r < 24; ++r) {
    const std::string text = trimmedRow(r);
    if (!text.empty()) out += std::to_string(r) + ":" + text + "\n";
  }
  return out;
}

}  // namespace glossary_test

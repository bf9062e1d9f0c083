/*
 * Drives the viewer without its command loop: start draws the first screen, press feeds the
 * dispatcher, and the row helpers inspect what was drawn.
 */
#include "tests/support/viewer_fixture.h"

#include "viewer/core/command_loop.h"
#include "viewer/core/startup.h"

namespace testing_support {

void ViewerTest::start(const std::string& name) {
  viewer::startUp(viewer, name, dir.path());
  viewer.screen().refreshAll();
}

void ViewerTest::press(std::string_view keys) {
  terminal.pressKeys(keys);
  while (terminal.keysLeft() > 0) viewer::dispatchKey(viewer, viewer.keyboard().waitKey());
}

std::string ViewerTest::trimmedRow(int r) const {
  std::string text = row(r);
  // In a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ViewerTest::highlighted(int r) const {
  int first = -1;
  int last = -1;
  for (int c = 0; c < 80; ++c) {
    // When both attributes are equal a highlight cannot be told from text, so nothing counts. Gaps
    // are not reported: columns 3 and 9 alone give "3-9".
    if (attrAt(r, c) == viewer.screen().attrs.highlightAttr && attrAt(r, c) != viewer.screen().attrs.textAttr) {
      if (first < 0) first = c;
      last = c;
    }
  }
  return first < 0 ? "" : std::to_string(first) + "-" + std::to_string(last);
}

std::string numberedLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

}  // namespace testing_support

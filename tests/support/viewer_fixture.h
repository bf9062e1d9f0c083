// A reader on an in-memory terminal, started in a scratch directory: tests write documents, press
// keys and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/terminal/memory_terminal.h"
#include "tests/support/temp_directory.h"
#include "viewer/core/viewer.h"

namespace testing_support {

class ViewerTest : public ::testing::Test {
 protected:
  TempDirectory dir;
  platform::MemoryTerminal terminal;
  viewer::Viewer viewer{terminal};

  // Writes a document with "\n" turned into CR LF.
  std::string writeDocument(const std::string& name, std::string_view text) {
    return dir.write(name, dosText(text));
  }
  // Starts the reader on name, as the program does, without entering the command loop.
  void start(const std::string& name = "START.TXT");
  // Presses the keys (names separated by spaces) one by one through the command loop's dispatch.
  void press(std::string_view keys);

  std::string row(int r) const { return terminal.rowText(r); }
  // The row with trailing spaces removed.
  std::string trimmedRow(int r) const;
  std::uint8_t attrAt(int r, int column) const { return terminal.display().attribute(r, column); }
  // The columns of row r shown in highlightAttr, as "first-last", or "" when none.
  std::string highlighted(int r) const;
};

// A document of n lines "line 0" .. "line n-1", with links where the caller puts them.
std::string numberedLines(int n);

}  // namespace testing_support

/*
 * Checks how a command, the overlay settings and a file name become one line for the shell, mostly
 * by comparing strings. The last test hands quoted names to a real /bin/sh and reads back the
 * words it saw, so there the shell itself judges the quoting.
 */
#include "viewer/outside/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/scratch_directory.h"

namespace viewer::outside {
namespace {

TEST(CommandLine, TheOverlayLineAsTheDosReaderBuiltIt) {
  // Each switch ends with one space and the command brings another before /c, so "-x -y" gives two
  // spaces after each switch, and a blank command leaves a single trailing space. Text before the
  // first switch is dropped, a bare -d takes the start directory, and a dash starts a new switch
  // only after a space, so -x-y stays whole.
  const struct {
    const char* parameter;
    const char* command;
    const char* line;
  } cases[] = {
      {"-d", "dir", "overlay -d/home/ann/docs  /c dir"},
      {"-x -y", "dir", "overlay -x  -y  /c dir"},
      {"-dc:\\swap\\", "dir", "overlay -dc:\\swap  /c dir"},
      {"-dc:\\swap\\ -x", "dir", "overlay -dc:\\swap  -x  /c dir"},
      {"-dc:\\a\\b -x", "dir", "overlay -dc:\\a\\b  -x  /c dir"},
      {"junk -x", "dir", "overlay -x  /c dir"},
      {"-d", "   ", "overlay -d/home/ann/docs "},
      {"", "dir", "overlay  /c dir"},
      {"-x-y", "dir", "overlay -x-y  /c dir"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commandLine(c.command, {true, c.parameter, "/home/ann/docs", "/bin/sh"}), c.line) << c.parameter;
  }
  // The start directory is one shell word however it is spelt.
  EXPECT_EQ(commandLine("dir", {true, "-d", "/home/ann/my docs", "/bin/sh"}), "overlay -d'/home/ann/my docs'  /c dir");
}

TEST(CommandLine, WithoutTheOverlayTheCommandOrAnInteractiveShell) {
  const CommandSettings plain{false, "", "/start", "/bin/bash"};
  EXPECT_EQ(commandLine("  ls -l", plain), "ls -l");
  EXPECT_EQ(commandLine("", plain), "/bin/bash");
  EXPECT_EQ(commandLine("    ", plain), "/bin/bash") << "only spaces count as empty";
}

TEST(CommandLine, TheEditorPresetAndWhatTheSettingKeeps) {
  EXPECT_EQ(defaultEditor("code -w", "nano"), "code -w");
  EXPECT_EQ(defaultEditor("", "nano"), "nano");
  // Null counts as not set, like the empty string above; vi is the last resort.
  EXPECT_EQ(defaultEditor(nullptr, nullptr), "vi");
  EXPECT_EQ(editorPreset("EDIT", "/docs/A.TXT"), "EDIT /docs/A.TXT");
  EXPECT_EQ(editorOfLine("Q /docs/A.TXT", "/docs/A.TXT"), "Q");
  EXPECT_EQ(editorOfLine("emacs -nw /docs/A.TXT", "/docs/A.TXT"), "emacs -nw");
  // A path with a space stays whole when the line still ends with it.
  EXPECT_EQ(editorOfLine(editorPreset("vim", "/my docs/a b.txt"), "/my docs/a b.txt"), "vim");
  // Otherwise the line is cut at its last space, as the PC did.
  EXPECT_EQ(editorOfLine("vim other.txt", "/docs/A.TXT"), "vim");
  EXPECT_EQ(editorOfLine("vim", "/docs/A.TXT"), "vim");
}

// What /bin/sh makes of a line: the words the command was given, one a line.
std::string wordsSeenByShell(const std::string& line) {
  testing_support::ScratchDirectory dir;
  const std::string out = dir.file("words");
  // printf repeats its format for each argument, so a name split at a space would print two lines.
  const std::string script = "printf '%s\\n' " + line + " > '" + out + "'";
  // std::system has a shell of its own read this line, so the whole script is quoted once more to
  // reach the inner sh intact.
  if (std::system(("/bin/sh -c " + shellWord(script)).c_str()) != 0) return "<failed>";
  return dir.read("words");
}

TEST(CommandLine, HostileFileNamesReachTheCommandAsOneWord) {
  for (const std::string name : {"a b.txt", "it's.txt", "$(touch pwned).txt", "`id`.txt", "-rf", "new\nline.txt",
                                 "semi;colon.txt", "back\\slash.txt", "\"quoted\".txt", "*", "plain.txt"}) {
    const std::string expected = (name.starts_with('-') ? "./" + name : name) + "\n";
    EXPECT_EQ(wordsSeenByShell(shellWord(name)), expected) << name;
  }
}

}  // namespace
}  // namespace viewer::outside

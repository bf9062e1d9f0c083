// The reader on a pseudo-terminal, showing hostile documents, names, settings and typed input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/injection/hostile_text.h"
#include "tests/injection/pty_program.h"
#include "tests/support/dos_text.h"
#include "tests/support/scratch_directory.h"

namespace injection {
namespace {

using testing_support::dosText;
using testing_support::ScratchDirectory;

// Hostile text that stays one display line of a document and holds no link: no line ends, tab,
// Ctrl-Z or link delimiters, at most 80 bytes a piece.
std::vector<std::string> documentLines() {
  std::string text = allBytes() + allHostileSequences();
  // The text is filtered before it is cut, so every piece but the last is exactly 80 bytes, one
  // full row: 200 remaining bytes would give pieces of 80, 80 and 40. A cut may split an escape
  // sequence, whose rest then opens the next line.
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\t' || c == '\x1a' || c == '<' || c == '>'; });
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size(); at += 80) lines.push_back(text.substr(at, 80));
  return lines;
}

// A name that a file system can hold, made of attacks: no slash and no NUL.
std::string hostileName() {
  // The literal is broken after \x9b and \x9d because a hex escape takes in each hex digit that
  // follows, so \x9b6 would be read as one number. Both forms of C1 control occur: CSI as the
  // UTF-8 pair C2 9B, OSC as the bare byte 9D.
  return "\033]2;owned\007\033[21t\xc2\x9b" "6n\x9d" "0;x\x9c\033]52;c;eA==\007.TXT";
}

// CONFIG.ND as the demo has it, with the header and editor values replaced.
std::string settingsWith(const std::string& header, const std::string& editor) {
  // Labels are padded to 40 characters, so each value starts in column 41. The parameters go in
  // unchanged; a line end inside one would add a line and shift the settings below it.
  return dosText("Header, 40 characters only              " + header + "\n" +
                 "Editor, 40 characters only              " + editor + "\n" +
                 "Keystroke to TRACK.TXT (N/O/A)          O\n"
                 "COM port for TEL: (1/2)                 1\n"
                 "Tone or Pulse dialing (T/P)             T\n"
                 "Auto Delete area code                   \n"
                 "Leading Delimiter                       <\n"
                 "Trailing Delimiter                      >\n"
                 "Overlay Parameter                       \n"
                 "Text Background                         0\n"
                 "Text Foreground                         7\n"
                 "Highlight Background                    7\n"
                 "Highlight Foreground                    0\n"
                 "Status Background                       7\n"
                 "Status Foreground                       0\n");
}

// Ties one reader process to the emulator that receives its output. Call start() first, then
// type() for each input: both wait until the program waits for a key, so expectClean() looks at a
// settled screen.
class ViewerRun {
 public:
  explicit ViewerRun(const ScratchDirectory& dir)
      : viewer_({.command = {VIEWER_PROGRAM, "--pictures=cells"}, .directory = dir.path()}, emulator_) {}

  // Sends keys and waits for the reader to wait for the next, checking the screen then.
  void type(std::string_view keys) {
    // A failed ASSERT_TRUE returns from this method alone; the calling test goes on.
    viewer_.send(keys);
    ASSERT_TRUE(viewer_.waitForKeyWait()) << emulator_.dump();
  }
  void start() { ASSERT_TRUE(viewer_.waitForKeyWait()) << emulator_.dump(); }
  void expectClean() {
    EXPECT_THAT(emulator_.findings(), testing::IsEmpty()) << emulator_.dump();
    EXPECT_TRUE(showsOnlyGlyphs(emulator_));
  }
  TerminalEmulator& emulator() { return emulator_; }
  PtyProgram& program() { return viewer_; }

 private:
  // Must stay declared before viewer_: members are built in this order, and the constructor of
  // viewer_ takes the emulator.
  TerminalEmulator emulator_{25, 80};
  PtyProgram viewer_;
};

TEST(ViewerInjection, ScreenImageOfEveryByte) {
  ScratchDirectory dir;
  std::string characters = allBytes() + allHostileSequences();
  while (characters.size() < 2000) characters += characters;
  // 2000 is 25 rows of 80 cells; the doubling above makes sure there are enough characters to cut
  // from.
  characters.resize(2000);
  std::string image;
  // Each cell is a character byte and the attribute 07, so the image has 4000 bytes; 'A' becomes
  // 41 07.
  for (const char c : characters) image += std::string{c, '\x07'};
  dir.write("START.TXT", image);
  ViewerRun run(dir);
  run.start();
  run.expectClean();
  // Compares the first 24 rows, 1920 characters; the last row is covered by expectClean() alone.
  EXPECT_TRUE(showsGlyphs(run.emulator(), 0, 0, glyphsOf(characters.substr(0, 24 * 80))));
}

TEST(ViewerInjection, TextOfEveryByte) {
  ScratchDirectory dir;
  const std::vector<std::string> lines = documentLines();
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  dir.write("START.TXT", text + "last line ends in a lone ESC\033");
  ViewerRun run(dir);
  run.start();
  run.expectClean();
  // Line n is expected in row n, so the pieces must all fit on the first page. The closing ESC
  // line is not compared here.
  for (std::size_t row = 0; row < lines.size(); ++row) {
    EXPECT_TRUE(showsGlyphs(run.emulator(), static_cast<int>(row), 0, glyphsOf(lines[row])));
  }
}

// Each case: the files of a document set and the keys a person types, then a clean screen.
struct Scenario {
  std::string name;
  std::function<void(const ScratchDirectory&)> files;
  // Each string is sent in one go, followed by one wait and one check of the screen.
  std::vector<std::string> keys;
};

void writeStart(const ScratchDirectory& dir, const std::string& text) { dir.write("START.TXT", dosText(text)); }

std::vector<Scenario> scenarios() {
  return {
      {"link to a missing file named with attacks",
       [](const ScratchDirectory& d) { writeStart(d, "<" + hostileName() + ">\n"); }, {"\r"}},
      {"link to a file named with attacks",
       [](const ScratchDirectory& d) {
         writeStart(d, "<" + hostileName() + ">\n");
         d.write(hostileName(), dosText("a page behind a hostile name\n"));
       },
       {"\r"}},
      {"link with attacks after a command word",
       [](const ScratchDirectory& d) { writeStart(d, "<CD " + hostileName() + ">\n<TEL:" + hostileName() + ">\n"); },
       {"\r", "\r", "\033[B", "\r"}},
      {"header and editor settings",
       [](const ScratchDirectory& d) {
         writeStart(d, "plain page\n");
         // The header value is 24 bytes long and the editor value 11, both within the 40 that the
         // labels name.
         d.write("CONFIG.ND", settingsWith("\033]2;owned\007\xc2\x9b" "6n\x9d" "0;x\x9c\033[21t", "\033]2;ed\007 \xc2\x9b" "c"));
       },
       {"e", "\r"}},
      {"search input", [](const ScratchDirectory& d) { writeStart(d, "plain page\n"); },
       {"f", hostileTyping() + "\r"}},
      {"lookup input without a glossary", [](const ScratchDirectory& d) { writeStart(d, "plain page\n"); },
       {"l", hostileTyping() + "\r"}},
  };
}

class ViewerScenario : public testing::TestWithParam<Scenario> {};

TEST_P(ViewerScenario, ShowsOnlyGlyphs) {
  ScratchDirectory dir;
  GetParam().files(dir);
  ViewerRun run(dir);
  run.start();
  run.expectClean();
  for (const std::string& keys : GetParam().keys) {
    run.type(keys);
    run.expectClean();
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ViewerScenario, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           std::string name = info.param.name;
                           // The cast keeps bytes above 7F from reaching isalnum as negative
                           // numbers, which is undefined. "search input" becomes search_input, and
                           // names must still differ after this.
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

}  // namespace
}  // namespace injection

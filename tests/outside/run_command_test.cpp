// Outside commands in a reader on the memory terminal: the "DOS Command:" prompt, DOS links and
// the editor, with a runner that records what it was asked to run, and with real children where
// what reaches them is the point.
#include "viewer/outside/run_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/pcx_bytes.h"
#include "tests/support/viewer_fixture.h"
#include "viewer/core/command_loop.h"
#include "viewer/outside/outside.h"
#include "viewer/picture/pictures.h"

namespace {

using platform::CommandRun;
using platform::CouldNotStart;

// One call to the runner, with whether the terminal had been handed over at that moment. The
// directory is kept as its descriptor number, enough to compare with the reader's own, and -1
// stands for none.
struct RecordedRun {
  int directory = -1;
  std::string interpreter;
  std::string line;
  bool handedOver = false;
};

// Starts nothing: it notes each request and returns the outcome the test has set, by default a
// command that started and ended with status 0.
class RecordingRunner final : public platform::CommandRunner {
 public:
  explicit RecordingRunner(const platform::MemoryTerminal& terminal) : terminal_(terminal) {}

  std::string interpreter() override { return "/bin/interp"; }
  CommandRun run(const platform::DirectoryHandle& directory, const std::string& interpreter,
                 const std::string& line) override {
    // handedOver() is asked here, during the run, because the reader has taken the terminal back
    // by the time a test can look.
    runs.push_back({directory.descriptor(), interpreter, line, terminal_.handedOver()});
    return outcome;
  }

  std::vector<RecordedRun> runs;
  CommandRun outcome{.status = 0, .startError = 0};

 private:
  const platform::MemoryTerminal& terminal_;
};

class RunCommandTest : public testing_support::ViewerTest {
 protected:
  std::shared_ptr<RecordingRunner> runner = std::make_shared<RecordingRunner>(terminal);

  void SetUp() override {
    // Every test in this class shares this runner with the reader's hooks, so a test can change
    // its outcome or clear its runs at any point.
    viewer::installOutside(viewer.hooks, runner);
    // The second DOS link has a lower-case target and three spaces before its argument, to show
    // that neither matters.
    writeDocument("START.TXT", "First <ONE.TXT> and <DOS echo hi> then <dos   ls -l>\nline two\n");
    writeDocument("ONE.TXT", "One\n");
  }
  // Presses D, types command, and ends the prompt with the keys given (the pause's key included).
  void dosCommand(std::string_view command, std::string_view keys) {
    // The command goes in as typed text because press() takes key names parted by spaces. Keys for
    // the pause must be in the list as well, or the pause finds none.
    terminal.pressKey('d');
    terminal.typeText(command);
    press(keys);
  }
  // The display and the cursor as they are now, to compare with what comes back.
  struct Seen {
    platform::ScreenImage display;
    int row, column;
  };
  Seen seen() const { return {terminal.display(), terminal.cursorRow(), terminal.cursorColumn()}; }
  // before must be taken ahead of the command. Text written and keys awaited by the pause are
  // counted apart, so they don't disturb the zero expected here.
  void expectBackAsBefore(const Seen& before) {
    EXPECT_FALSE(terminal.handedOver());
    EXPECT_EQ(terminal.usesWhileHandedOver(), 0) << "nothing is drawn or read while the command has the terminal";
    EXPECT_EQ(terminal.display().bytes, before.display.bytes);
    EXPECT_EQ(terminal.cursorRow(), before.row);
    EXPECT_EQ(terminal.cursorColumn(), before.column);
  }
};

TEST_F(RunCommandTest, EscapeAtThePromptRunsNothingAndLeavesTheScreen) {
  start();
  const Seen before = seen();
  dosCommand("rm -rf x", "Esc");
  EXPECT_TRUE(runner->runs.empty());
  // Not even a brief hand-over is allowed, as it would disturb the screen for nothing.
  EXPECT_EQ(terminal.handOvers(), 0);
  EXPECT_EQ(terminal.display().bytes, before.display.bytes);
}

TEST_F(RunCommandTest, ACommandRunsInTheDocumentsDirectoryThenPausesAndThePageComesBack) {
  start();
  const Seen before = seen();
  // Enter ends the prompt and Space answers the pause. The leading spaces are dropped from the
  // line that runs.
  dosCommand("  dir /w", "Enter Space");
  ASSERT_EQ(runner->runs.size(), 1u);
  const RecordedRun& run = runner->runs[0];
  EXPECT_EQ(run.line, "dir /w");
  EXPECT_EQ(run.interpreter, "/bin/interp");
  EXPECT_EQ(run.directory, viewer.currentDir.descriptor());
  EXPECT_TRUE(run.handedOver);
  EXPECT_EQ(terminal.handedOverText(), "Hit any key to continue -- ");
  // The pause waits while the terminal is still handed over, so the command's output stays in view
  // until the key comes.
  EXPECT_EQ(terminal.keysWaitedHandedOver(), 1);
  expectBackAsBefore(before);
  // Columns count from 0 and include both brackets: "First " fills 0 to 5, and the nine characters
  // of <ONE.TXT> fill 6 to 14.
  EXPECT_EQ(highlighted(0), "6-14") << "the same link is highlighted";
}

TEST_F(RunCommandTest, AnEmptyCommandStartsAnInteractiveInterpreterWithoutAPause) {
  start();
  const Seen before = seen();
  for (const std::string_view command : {"", "    "}) {
    SCOPED_TRACE(std::string(command));
    runner->runs.clear();
    // No key is given for a pause, since none is expected: the user leaves the interpreter by hand
    // and has seen its output.
    dosCommand(command, "Enter");
    ASSERT_EQ(runner->runs.size(), 1u);
    EXPECT_EQ(runner->runs[0].line, "/bin/interp");
  }
  EXPECT_EQ(terminal.handedOverText(), "");
  EXPECT_EQ(terminal.keysWaitedHandedOver(), 0);
  expectBackAsBefore(before);
}

TEST_F(RunCommandTest, AnInterpreterThatCannotStartIsToldThenPausedForEvenForAnEmptyCommand) {
  struct Case {
    int error;
    std::string_view line;
  };
  // EACCES stands for the errors without a text of their own, which are shown by number.
  const Case cases[] = {
      {ENOENT, "Can't find COMMAND.COM\n"},       {E2BIG, "Environment block too large\n"},
      {ENOEXEC, "COMMAND.COM not executable\n"}, {ENOMEM, "Not enough memory\n"},
      {EACCES, "Unknown error 13\n"},
  };
  start();
  const Seen before = seen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    runner->outcome = {.status = CouldNotStart, .startError = c.error};
    // The text written during hand-overs adds up over the cases, so only what this command added
    // is compared.
    const std::size_t written = terminal.handedOverText().size();
    // Unlike an interpreter that did start, one that failed needs Space for a pause even after an
    // empty command; otherwise the message would vanish unread.
    dosCommand("", "Enter Space");
    EXPECT_EQ(terminal.handedOverText().substr(written), std::string(c.line) + "Hit any key to continue -- ");
  }
  expectBackAsBefore(before);
}

TEST_F(RunCommandTest, TheOverlayCarriesEveryCommand) {
  start();
  viewer.settings.overlayOn = true;
  viewer.settings.overlayParameter = "-x -y";
  dosCommand("dir", "Enter Space");
  dosCommand("", "Enter");
  ASSERT_EQ(runner->runs.size(), 2u);
  // The switches give "overlay -x  -y " and the command adds " /c dir". The empty command adds
  // nothing, so its line keeps the trailing space and asks for no pause.
  EXPECT_EQ(runner->runs[0].line, "overlay -x  -y  /c dir");
  EXPECT_EQ(runner->runs[1].line, "overlay -x  -y ");
}

TEST_F(RunCommandTest, ADosLinkRunsItsArgumentWhateverTheCaseOfItsTarget) {
  start();
  // Down moves from the first link to the next one, Enter runs it and Space ends the pause. The
  // second round works only if the highlight has stayed on the link just run.
  press("Down Enter Space");
  press("Down Enter Space");
  ASSERT_EQ(runner->runs.size(), 2u);
  EXPECT_EQ(runner->runs[0].line, "echo hi");
  EXPECT_EQ(runner->runs[1].line, "ls -l");
  EXPECT_EQ(viewer.currentDocument.path, "START.TXT") << "the page stays";
  // The third link: its 13 characters start at column 39.
  EXPECT_EQ(highlighted(0), "39-51");
  EXPECT_EQ(terminal.usesWhileHandedOver(), 0);
}

class EditorTest : public RunCommandTest {
 protected:
  void SetUp() override {
    RunCommandTest::SetUp();
    // The editor variables of the machine running the tests would otherwise be offered in place of
    // the expected ones.
    unsetenv("VISUAL");
    unsetenv("EDITOR");
  }
  void TearDown() override {
    unsetenv("VISUAL");
    unsetenv("EDITOR");
  }
  // The status row while the "Editor:" prompt waited for its first key.
  std::string editorPrompt() const {
    // Returns the first such prompt of the whole test, so a later one has to be checked another
    // way, for instance by the line that ran.
    for (std::size_t key = 0; key < terminal.displaysAtKeys().size(); ++key) {
      std::string text = terminal.rowTextAtKey(key, 24);
      if (text.starts_with("Editor:")) return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    return "";
  }
};

TEST_F(EditorTest, ThePresetIsTheEditorAndTheFileAndAChangedEditorIsKept) {
  start();
  viewer.settings.editor = "EDIT";
  press("e Enter Space");
  EXPECT_EQ(editorPrompt(), "Editor: EDIT START.TXT");
  ASSERT_EQ(runner->runs.size(), 1u);
  EXPECT_EQ(runner->runs[0].line, "EDIT START.TXT");
  EXPECT_EQ(terminal.handedOverText(), "Hit any key to continue -- ");

  // Home, four Del and Q: "Q START.TXT" runs and Q becomes the editor.
  press("e Home Del Del Del Del Q Enter Space");
  ASSERT_EQ(runner->runs.size(), 2u);
  EXPECT_EQ(runner->runs[1].line, "Q START.TXT");
  EXPECT_EQ(viewer.settings.editor, "Q");

  press("e Esc");
  EXPECT_EQ(runner->runs.size(), 2u) << "Esc runs nothing";
  EXPECT_EQ(viewer.settings.editor, "Q");
}

TEST_F(EditorTest, TheFileIsOfferedByItsNameOnDisk) {
  dir.write("SUB/ONE.TXT", "One\r\n");
  dir.write("CHA/CHAPTER.TXT", "Chapter\r\n");
  // One link has a backslash and lower case, the other leaves its folder out; both must still lead
  // to the file's real name and folder.
  writeDocument("START.TXT", "<sub\\one.txt> <chapter.txt>\n");
  start();
  viewer.settings.editor = "EDIT";
  // Esc leaves the prompt without running anything, so the single run expected below belongs to
  // the second file.
  press("Enter e Esc");
  EXPECT_EQ(editorPrompt(), "Editor: EDIT SUB/ONE.TXT");
  press("Esc Down Enter e Enter Space");
  ASSERT_EQ(runner->runs.size(), 1u);
  EXPECT_EQ(runner->runs[0].line, "EDIT CHA/CHAPTER.TXT") << "the folder of the second look included";
}

TEST_F(EditorTest, AnEmptySettingOffersTheEnvironmentsEditorAndStaysEmpty) {
  struct Case {
    const char* visual;
    const char* editor;
    std::string_view offered;
  };
  // VISUAL wins over EDITOR, and vi is offered when neither is set. The option in "vis --wait"
  // must survive as part of the editor.
  const Case cases[] = {{"vis --wait", "ed", "vis --wait"}, {nullptr, "nano", "nano"}, {nullptr, nullptr, "vi"}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    c.visual ? setenv("VISUAL", c.visual, 1) : unsetenv("VISUAL");
    c.editor ? setenv("EDITOR", c.editor, 1) : unsetenv("EDITOR");
    runner->runs.clear();
    terminal.pressKeys("e Enter Space");
    press("");
    ASSERT_EQ(runner->runs.size(), 1u);
    EXPECT_EQ(runner->runs[0].line, std::string(c.offered) + " START.TXT");
    // Storing the offered editor would fix it there, and the next case's variables would no longer
    // count.
    EXPECT_EQ(viewer.settings.editor, "") << "accepted as offered, the environment keeps choosing";
  }
}

TEST_F(EditorTest, OnlyATextDocumentCanBeEditedAndNoCommandRunsOnAPicture) {
  dir.write("TITLE.SCR", std::string(4000, '\x07'));
  writeDocument("START.TXT", "<TITLE.SCR>\n");
  start();
  press("Enter");
  ASSERT_EQ(viewer.currentDocument.kind, viewer::DocKind::Screen);
  int beeps = terminal.beeps();
  press("e");
  EXPECT_EQ(terminal.beeps(), beeps + 1);
  press("Esc");

  // Only the kind is overwritten, which is enough to test the refusal without opening a real
  // glossary.
  viewer.currentDocument.kind = viewer::DocKind::Glossary;
  beeps = terminal.beeps();
  press("e");
  EXPECT_EQ(terminal.beeps(), beeps + 1);

  viewer.currentDocument.kind = viewer::DocKind::Picture;
  beeps = terminal.beeps();
  press("e d");
  // One beep for each key: a picture refuses the command prompt as well as the editor.
  EXPECT_EQ(terminal.beeps(), beeps + 2);
  EXPECT_TRUE(runner->runs.empty());
  EXPECT_EQ(terminal.handOvers(), 0);
}

// 320 x 200 in 256 colours, every pixel index 1 (C1h codes a run of one).
std::string flatPicture() {
  std::string bytes = pcx_testing::headerBytes(
      {.xmax = 319, .ymax = 199, .horizontalResolution = 320, .verticalResolution = 200, .bytesPerLine = 320});
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) bytes += "\xC1\x01";
  }
  // 0Ch announces the palette at the end of the file: 256 colours of three bytes each, 768 in all,
  // here all the same grey.
  return bytes + '\x0C' + std::string(768, '\x40');
}

TEST_F(RunCommandTest, ADosLinkOnAHotSpotPutsThePictureBackWithTheSameHotSpot) {
  viewer::installPictures(viewer.hooks, {});
  dir.write("PIC.PCX", flatPicture());
  dir.write("PIC.PCM", "0 0 20 20 <ONE.TXT>\r\n40 40 20 20 <DOS echo from the picture>\r\n");
  writeDocument("START.TXT", "<PIC.PCX>\n");
  start();
  press("Enter");
  ASSERT_TRUE(terminal.pictureShown());
  // Handles one input at a time, read by the picture's own hook and passed to the dispatcher as
  // the command loop would, so the test can look at the picture between two keys.
  const auto onPicture = [&](std::string_view key) {
    terminal.pressKeys(key);
    viewer::dispatchInput(viewer, viewer.hooks.pictureGetInput(viewer));
  };
  onPicture("Down");
  // Taken after Down, so it includes the mark on the second hot spot, which must come back too.
  const platform::pictures::Framebuffer shown = terminal.picture();
  const int pictures = terminal.picturesShown();
  onPicture("Enter Space");  // Space for the pause

  ASSERT_EQ(runner->runs.size(), 1u);
  EXPECT_EQ(runner->runs[0].line, "echo from the picture");
  EXPECT_TRUE(runner->runs[0].handedOver);
  EXPECT_TRUE(terminal.pictureShown());
  // One more showing than before: the picture was put up again after the command, and only once.
  EXPECT_EQ(terminal.picturesShown(), pictures + 1);
  EXPECT_EQ(terminal.picture(), shown);
  EXPECT_EQ(viewer.hooks.pictureRegionIndex(viewer), 1) << "the same hot spot stays current";
  EXPECT_EQ(terminal.usesWhileHandedOver(), 0);
  // It still blinks: the next key wait flips it.
  terminal.pressKey(platform::key::Escape);
  // Escape gives the wait a key to return on; the flips made until then are left in
  // pictureUpdates().
  viewer.hooks.pictureGetInput(viewer);
  EXPECT_FALSE(terminal.pictureUpdates().empty());
}

// Real children: what reaches them through the interpreter.
class ChildTest : public testing_support::ViewerTest {
 protected:
  void SetUp() override {
    // Names the interpreter for these tests, so the machine's own choice of shell plays no part.
    // With no runner passed to installOutside, commands really run.
    setenv("COMSPEC", "/bin/sh", 1);
    viewer::installOutside(viewer.hooks);
  }
  void TearDown() override { unsetenv("COMSPEC"); }
};

TEST_F(ChildTest, AHostileFileNameReachesTheEditorAsOneWord) {
  // The editor prints how many arguments it got and each of them between bars.
  dir.write("ARGS.SH", "printf '%s\\n' \"$#\" > args.out; for a; do printf '|%s|\\n' \"$a\" >> args.out; done\n");
  // A name is opened as a link's target, which ends at a space, so a space or a line break never
  // gets into one; every other byte that means something to the shell can.
  const std::string names[] = {"it's.txt", "$(touch pwned).txt", "`touch pwned`.txt", "-n.txt",
                               "semi;colon&amp|pipe.txt", "\"quoted\"*.txt", "~tilde$HOME.txt"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    dir.write(name, "A document\r\n");
    // Otherwise an editor that never ran would pass on the output of the name before.
    std::filesystem::remove(dir.path() + "/args.out");
    start(name);
    ASSERT_EQ(viewer.currentDocument.kind, viewer::DocKind::Text);
    viewer.settings.editor = "sh ARGS.SH";
    press("e Enter Space");
    const std::string expected = name.starts_with("-") ? "./" + name : name;
    // The count 1 shows that the name was not split, and the bars show that nothing was added or
    // lost at its ends.
    EXPECT_EQ(dir.read("args.out"), "1\n|" + expected + "|\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned"));
    // The quoted name at the end of the line must be recognised again; cutting at the wrong place
    // would store a different editor.
    EXPECT_EQ(viewer.settings.editor, "sh ARGS.SH");
  }
}

TEST_F(ChildTest, NoDescriptorOfTheReaderReachesTheChild) {
  writeDocument("START.TXT", "A page\n");
  start();
  terminal.pressKey('d');
  // $$ is the interpreter's own process number, so the loop lists what the reader's child was
  // started with, not what readlink holds.
  terminal.typeText("for f in /proc/$$/fd/*; do readlink $f; done > fds.out");
  press("Enter Space");
  const std::string listing = dir.read("fds.out");
  // With no listing at all the loop below would check nothing and the test would pass.
  ASSERT_FALSE(listing.empty());
  // The reader holds its directories and files in the scratch directory; the child may hold only
  // the file it writes.
  std::size_t from = 0;
  while (from < listing.size()) {
    const std::size_t end = listing.find('\n', from);
    const std::string target = listing.substr(from, end - from);
    from = end == std::string::npos ? listing.size() : end + 1;
    if (target.ends_with("/fds.out")) continue;
    // The links in /proc show resolved paths, so the scratch directory is resolved too, in case it
    // is reached through a symbolic link.
    EXPECT_FALSE(target.starts_with(std::filesystem::canonical(dir.path()).string())) << target;
  }
}

}  // namespace

// The reader gives the terminal back as it found it on every way out: its modes (`stty -g`), the
// normal screen and a visible cursor, after an exit from each of its screens, after every signal
// that ends a process wherever it waits, and around Ctrl+Z and fg.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/process.h"
#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/e2e/signals/terminal_record.h"
#include "tests/support/pcx_bytes.h"

namespace {

using e2e::dosText;
using e2e::PaneScreen;
using e2e::TmuxPane;
using e2e_signals::EndingSignal;
using e2e_signals::NormalScreenShowingCursor;
using e2e_signals::screenState;
using e2e_signals::TerminalRecord;

// 320 x 200 in 256 colours, every pixel red.
std::string redPicture() {
  // The maxima are inclusive, so 319 and 199 give 320 columns and 200 rows.
  std::string bytes = pcx_testing::headerBytes(
      {.xmax = 319, .ymax = 199, .horizontalResolution = 320, .verticalResolution = 200, .bytesPerLine = 320});
  std::string row;
  // In PCX a byte with its top two bits set holds a run length in the low six, so 63 is the
  // longest run and a row of 320 needs several. The byte after it is the pixel's value, here
  // colour 1.
  for (int run = 0; run < 5; ++run) row += "\xFF\x01";  // 5 runs of 63
  row += "\xC5\x01";                                    // and 5 more: 320
  for (int y = 0; y < 200; ++y) bytes += row;
  std::string palette(768, '\0');
  // The palette holds 256 triples of red, green and blue, so colour 1 starts at offset 3 and this
  // sets its red part alone. The 0x0C byte put before the palette marks it for the decoder.
  palette[3] = '\xFF';
  return bytes + '\x0C' + palette;
}

// The places where the reader waits, each reached from its own first document.
enum class Place { Idle, SearchPrompt, Picture, Child };

struct PlaceCase {
  Place place;
  const char* name;
  const char* document;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// The list is built on the first call and lives to the end of the run, so the reference stays
// valid for both suites that use it.
const std::vector<PlaceCase>& places() {
  static const std::vector<PlaceCase> all = {{Place::Idle, "Idle", "START.TXT"},
                                             {Place::SearchPrompt, "SearchPrompt", "START.TXT"},
                                             {Place::Picture, "Picture", "PICTURE.TXT"},
                                             {Place::Child, "Child", "CHILD.TXT"}};
  return all;
}

// Outside commands are real here, but only the fixed ones of these documents.
const std::vector<std::string> SafeOutside = {"COMSPEC=/bin/sh", "VIEWER_PRINTER=true", "VIEWER_COM1=/nonexistent",
                                              "VIEWER_COM2=/nonexistent"};

class ViewerSignals : public testing::Test {
 protected:
  e2e::ScratchDirectory dir;
  TerminalRecord record{dir};

  void SetUp() override {
    dir.write("START.TXT", dosText("Signals test page\nline two\n"));
    // This document and the next two hold a single link each, so one Enter is enough to open the
    // picture, the command or the word.
    dir.write("PICTURE.TXT", dosText("A picture: <RED.PCX>\n"));
    // The sleep has to outlast the steps up to the signal or Ctrl+Z. The suspend test does not sit
    // it out but ends it with SIGTERM.
    dir.write("CHILD.TXT", dosText("A command: <DOS sleep 30>\n"));
    dir.write("ENTRY.TXT", dosText("A word: <G APPLE>\n"));
    dir.write("RED.PCX", redPicture());
    dir.write("GLOSSARY.TXT", dosText("APPLE  a fruit\n  that grows on trees\nPEAR  another fruit\n"));
    // The index is built from the glossary just written, so this must follow it. A failure here
    // keeps the test's body from running.
    const e2e::ProcessResult built = e2e::runProcess({GLOSSARY_INDEX_PROGRAM, "-q", dir.file("GLOSSARY.TXT")},
                                                     e2e::environmentWith({}, {}));
    ASSERT_EQ(built.status, 0) << built.errors;
  }

  // With the picture drawn in character cells, tmux's copy of the screen shows it, and the suspend
  // test can check a cell's background.
  std::string readerLine(const std::string& document) const {
    return std::string("'") + VIEWER_PROGRAM + "' --pictures=cells " + document;
  }

  std::unique_ptr<TmuxPane> openRecorded(const std::string& document) {
    return std::make_unique<TmuxPane>(e2e::PaneOptions{
        .command = {"sh", "-c", e2e_signals::recordedLine(readerLine(document))},
        .directory = dir.path(),
        .environment = SafeOutside});
  }

  // An interactive shell with job control, as a person would start the reader from.
  std::unique_ptr<TmuxPane> openShell() {
    std::vector<std::string> environment = SafeOutside;
    environment.push_back("PS1=ready$ ");
    auto pane = std::make_unique<TmuxPane>(e2e::PaneOptions{
        .command = {"bash", "--norc", "--noprofile", "-i"}, .directory = dir.path(), .environment = environment});
    // An ASSERT would not compile here, as it returns without a value and this function returns
    // the pane.
    EXPECT_TRUE(pane->waitForText("ready$")) << pane->capture().dump();
    return pane;
  }

  static void typeLine(TmuxPane& pane, const std::string& line) {
    pane.sendText(line);
    pane.sendKeys({"Enter"});
  }

  // Waiting before the key keeps a sequence of presses in step with the reader's screens. A failed
  // wait leaves this helper only; the calling test carries on to its next check.
  static void press(TmuxPane& pane, const std::string& key) {
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer")) << pane.capture().dump();
    pane.sendKeys({key});
  }

  // Brings the reader to the place; returns false with a failure when it does not get there.
  static bool reach(TmuxPane& pane, Place place) {
    if (!pane.waitUntilWaitingForKeys("viewer")) {
      ADD_FAILURE() << "the reader never waited for a key\n" << pane.capture().dump();
      return false;
    }
    switch (place) {
      case Place::Idle: return shows(pane, "Signals test page");
      case Place::SearchPrompt:
        pane.sendKeys({"f"});
        // The key wait may end before tmux has drawn the prompt, so the text is waited for as
        // well.
        return pane.waitUntilWaitingForKeys("viewer") && shows(pane, "Search:");
      case Place::Picture:
        pane.sendKeys({"Enter"});
        // The picture was sent before the key wait began, but tmux may not have drawn it yet.
        return pane.waitUntilWaitingForKeys("viewer") &&
               pane.waitFor([](const PaneScreen& s) { return !s.contains("A picture"); });
      case Place::Child:
        pane.sendKeys({"Enter"});
        // Here the reader waits for its command and not for a key, so arrival is told by the sleep
        // process, at whatever depth below the pane's shell it runs.
        if (e2e_signals::waitForDescendant(pane.pid(), "sleep")) return true;
        ADD_FAILURE() << "the command did not start\n" << pane.capture().dump();
        return false;
    }
    // Each enumerator returns above; this serves a value outside the enum and gives every path a
    // result.
    return false;
  }

  static bool shows(const TmuxPane& pane, std::string_view text,
                    std::chrono::milliseconds timeout = e2e::DefaultTimeout) {
    return pane.waitFor([&](const PaneScreen& s) { return s.contains(text); }, timeout);
  }

  static int readerPid(const TmuxPane& pane) {
    const std::vector<int> readers = e2e_signals::descendantsNamed(pane.pid(), "viewer");
    // The -1 must not reach kill, which takes it as every process the caller may signal. The
    // signal test therefore checks for a pid above 0 first.
    return readers.size() == 1 ? readers.front() : -1;
  }
};

// --- Every way out through the keys ---------------------------------------------------------

struct ExitCase {
  const char* name;
  const char* document;
  std::vector<std::string> keys;  // each pressed once the reader waits for it
  int status;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ViewerExits : public ViewerSignals, public testing::WithParamInterface<ExitCase> {};

TEST_P(ViewerExits, LeaveTheTerminalAsItWas) {
  auto pane = openRecorded(GetParam().document);
  // A key is sent only once the reader waits again, so a slow screen cannot swallow or misread the
  // next one.
  for (const std::string& key : GetParam().keys) press(*pane, key);
  ASSERT_EQ(record.waitForStatus(), GetParam().status) << pane->capture().dump();
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
  EXPECT_EQ(screenState(*pane), NormalScreenShowingCursor);
}

// Each row ends with q and y, which give status 0. The screens opened before that are left with
// Escape, so the terminal is checked after they have come and gone.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerExits,
    testing::Values(ExitCase{"QuitAnswered", "START.TXT", {"q", "y"}, 0},
                    ExitCase{"AfterTheSettingsScreen", "START.TXT", {"c", "Down", "Right", "Escape", "q", "y"}, 0},
                    ExitCase{"AfterTheWordList", "ENTRY.TXT", {"Enter", "F2", "Down", "Escape", "q", "y"}, 0},
                    ExitCase{"AfterTheHistoryPicker", "PICTURE.TXT", {"Enter", "Escape", "v", "Escape", "q", "y"}, 0}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// The glossary text cut short under the open list: the chosen entry cannot be read, which ends the
// reader with status 1 after its message.
TEST_F(ViewerSignals, AFatalEndFromTheWordListLeavesTheTerminalAsItWas) {
  auto pane = openRecorded("ENTRY.TXT");
  press(*pane, "Enter");
  press(*pane, "F2");
  // The list must be open before the glossary is emptied, or the failure would come from opening
  // it and not from choosing an entry.
  ASSERT_TRUE(pane->waitUntilWaitingForKeys("viewer"));
  dir.write("GLOSSARY.TXT", "");
  pane->sendKeys({"Down"});
  press(*pane, "Enter");
  ASSERT_TRUE(shows(*pane, "HIT ANY KEY")) << pane->capture().dump();
  press(*pane, "Space");
  // Status 1 shows an exit of the reader's own; a signal would have given more than 128.
  ASSERT_EQ(record.waitForStatus(), 1) << pane->capture().dump();
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
  EXPECT_EQ(screenState(*pane), NormalScreenShowingCursor);
}

// --- Every ending signal, wherever the reader waits --------------------------------------------

using SignalCase = std::tuple<PlaceCase, EndingSignal>;

class ViewerEndedBySignal : public ViewerSignals, public testing::WithParamInterface<SignalCase> {};

// Runs for every pair of place and signal: 4 places and 22 signals make 88 tests.
TEST_P(ViewerEndedBySignal, EndsByItAndLeavesTheTerminalAsItWas) {
  const auto& [place, signal] = GetParam();
  auto pane = openRecorded(place.document);
  ASSERT_TRUE(reach(*pane, place.place));
  const int reader = readerPid(*pane);
  ASSERT_GT(reader, 0);
  // Only the reader gets the signal. In the Child place its sleep gets none from here, so the
  // reader has to end without waiting for the command to finish.
  ASSERT_EQ(::kill(reader, signal.number), 0);
  ASSERT_EQ(record.waitForStatus(), 128 + signal.number) << pane->capture().dump();
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
  EXPECT_EQ(screenState(*pane), NormalScreenShowingCursor);
  // That pause follows a command that has ended, as the suspend test shows; in the Child place it
  // would hold up a reader told to end.
  EXPECT_FALSE(pane->capture().contains("Hit any key")) << "no pause offered on the way out";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ViewerEndedBySignal, testing::Combine(testing::ValuesIn(places()), testing::ValuesIn(e2e_signals::endingSignals())),
    [](const testing::TestParamInfo<SignalCase>& info) {
      // Joins both names into one that is unique in the suite, such as Idle_TERM or Child_SEGV.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// --- Ctrl+Z and fg -------------------------------------------------------------------------------

class ViewerSuspended : public ViewerSignals, public testing::WithParamInterface<PlaceCase> {};

TEST_P(ViewerSuspended, GivesTheShellItsTerminalAndIsRepaintedAfterFg) {
  const PlaceCase& place = GetParam();
  auto pane = openShell();
  // The modes are noted by hand under the names TerminalRecord reads, because the recorded line's
  // shell has no job control for Ctrl+Z and fg.
  typeLine(*pane, "stty -g > .before");
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !record.modesBefore().empty(); }));
  typeLine(*pane, readerLine(place.document));
  ASSERT_TRUE(reach(*pane, place.place));

  pane->sendKeys({"C-z"});
  ASSERT_TRUE(shows(*pane, "Stopped")) << pane->capture().dump();
  // screenState looks once without waiting, so the shell's message and prompt have to be on the
  // screen first.
  ASSERT_TRUE(shows(*pane, "ready$ "));
  EXPECT_EQ(screenState(*pane), NormalScreenShowingCursor);
  typeLine(*pane, "stty -g > .after");
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !record.modesAfter().empty(); }));
  EXPECT_TRUE(record.modesAsBefore()) << "while stopped: " << record.modesBefore() << " / " << record.modesAfter();
  // Without this the wait for .after at the end would be met at once by the modes noted while
  // stopped.
  dir.write(".after", "");

  typeLine(*pane, "fg");
  // Each place proves its repaint by something only its own screen shows, since the shell has
  // written to the terminal in between.
  switch (place.place) {
    case Place::Idle:
      ASSERT_TRUE(shows(*pane, "Signals test page")) << pane->capture().dump();
      break;
    case Place::SearchPrompt:
      ASSERT_TRUE(shows(*pane, "Search:")) << pane->capture().dump();
      // The prompt alone is not enough: the document around it must be drawn again too.
      EXPECT_TRUE(shows(*pane, "Signals test page")) << pane->capture().dump();
      break;
    case Place::Picture:
      // A picture has no text to wait for, so a cell inside it is tested. Pure red in the
      // 256-colour cube is 16 + 36 * 5 = 196.
      ASSERT_TRUE(pane->waitFor([](const PaneScreen& s) { return s.at(12, 40).style.background == 196; }))
          << pane->capture().dump();
      break;
    case Place::Child: {
      // The command goes on where it was; once it ends, the reader asks for a key and comes back.
      const auto sleeper = e2e_signals::waitForDescendant(pane->pid(), "sleep");
      ASSERT_TRUE(sleeper);
      // The third field of stat is the process state, T while stopped and S while sleeping, so S
      // shows that fg continued the command as well as the reader. The file is opened afresh on
      // each try to get the current state, and "(sleep)" has no space that would shift the fields.
      ASSERT_TRUE(TmuxPane::waitUntil([&] {
        std::ifstream stat("/proc/" + std::to_string(*sleeper) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        return state == "S";
      })) << "the command was not continued";
      ::kill(*sleeper, SIGTERM);
      // The command's end brings up the pause, and a key there brings back the document, from
      // which q and y work as in the Idle place.
      ASSERT_TRUE(shows(*pane, "Hit any key")) << pane->capture().dump();
      press(*pane, "Space");
      ASSERT_TRUE(shows(*pane, "A command:")) << pane->capture().dump();
      break;
    }
  }
  // Back from fg, the reader must have entered the alternate screen again, having left it for the
  // shell.
  EXPECT_EQ(pane->format("#{alternate_on}"), "1");
  // The prompt and the picture are closed first so that q reaches the document; the other two
  // places are already there.
  if (place.place == Place::SearchPrompt) press(*pane, "Escape");
  if (place.place == Place::Picture) press(*pane, "Escape");
  press(*pane, "q");
  press(*pane, "y");
  // The shell reads the next line only after the reader has gone; typed earlier, it could be taken
  // as keys by the reader.
  ASSERT_TRUE(e2e_signals::waitUntilNoDescendant(pane->pid(), "viewer")) << pane->capture().dump();
  typeLine(*pane, "stty -g > .after");
  ASSERT_TRUE(TmuxPane::waitUntil([&] { return !record.modesAfter().empty(); }));
  // Checks the modes a second time, now after a normal exit: the stop and the exit each have to
  // restore them.
  EXPECT_TRUE(record.modesAsBefore()) << record.modesBefore() << " / " << record.modesAfter();
  EXPECT_EQ(screenState(*pane), NormalScreenShowingCursor);
}

INSTANTIATE_TEST_SUITE_P(Places, ViewerSuspended, testing::ValuesIn(places()),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace

// The key monkey: tens of thousands of random keys through a copy of the demo set, on the memory
// terminal, with every feature installed and outside commands faked. Every key must be answered,
// and after each one the reader must still be whole: a current document, its status row shown,
// the cursor on the screen, the terminal its own. The reader is started again each time it
// leaves. The seed is printed; PAGEWALK_MONKEY_SEED (or the first argument) replays a run, and
// PAGEWALK_MONKEY_KEYS sets its length.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "tests/monkey/key_source.h"
#include "tests/monkey/monkey_terminal.h"
#include "tests/monkey/reader_checks.h"
#include "tests/monkey/watchdog.h"
#include "tests/support/scratch_directory.h"
#include "viewer/core/command_loop.h"
#include "viewer/core/startup.h"
#include "viewer/glossary/glossary.h"
#include "viewer/outside/outside.h"
#include "viewer/picture/pictures.h"
#include "viewer/userfiles/user_files.h"

namespace monkey {
namespace {

namespace fs = std::filesystem;

constexpr long DefaultKeys = 50000;
// Each start of the reader lives this many keys at most and is then asked to end, as by a
// hang-up: the memory terminal keeps what it showed at every key.
constexpr long SessionKeys = 2500;
// Documents a session starts on; the start page most often.
constexpr const char* StartDocuments[] = {"START.TXT", "START.TXT", "START.TXT", "HELP.TXT",
                                          "PICTURES.TXT", "LOOKUP.TXT", "LINKS.TXT", "TITLE.SCR"};

// The D and E keys and DOS links: nothing is run; now and then the interpreter is missing.
class FakeRunner final : public platform::CommandRunner {
 public:
  explicit FakeRunner(KeySource& keys) : keys_(keys) {}
  std::string interpreter() override { return "/bin/true"; }
  platform::CommandRun run(const platform::DirectoryHandle&, const std::string&, const std::string&) override {
    ++runs;
    if (keys_.below(8) == 0) return {.status = platform::CouldNotStart, .startError = ENOENT};
    return {.status = static_cast<int>(keys_.below(3)), .startError = 0};
  }
  long runs = 0;

 private:
  KeySource& keys_;
};

struct Tally {
  long keysSent = 0;
  int sessions = 0;
  int restarts = 0;
  int endRequests = 0;
  long prints = 0;
  long handOvers = 0;
  long pictures = 0;
  int mostTicks = 0;
  long mostCalls = 0;
  std::set<std::string> documents;
  std::set<viewer::DocKind> kinds;
};

// The demo set as the build leaves it (with the glossary's index), without the build's own files.
void copyDemo(const std::string& to) {
  for (const fs::directory_entry& entry : fs::directory_iterator(DEMO_BUILD_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "CMakeFiles" || name.ends_with(".cmake")) continue;
    fs::copy(entry.path(), fs::path(to) / name, fs::copy_options::recursive);
  }
}

class MonkeyTest : public ::testing::Test {
 public:
  explicit MonkeyTest(std::uint64_t seed) : seed_(seed), keys_(seed) {}

  void TestBody() override {
    copyDemo(dir_.path());
    std::cout << "monkey: seed " << seed_ << " (PAGEWALK_MONKEY_SEED=" << seed_ << " replays), " << budget_
              << " keys" << std::endl;
    while (tally_.keysSent < budget_ && !failed_) runSession();
    printTally();
    EXPECT_GT(tally_.sessions, 0);
  }

 private:
  const std::uint64_t seed_;
  const long budget_ = keyCount(DefaultKeys);
  KeySource keys_;
  testing_support::ScratchDirectory dir_;
  Tally tally_;
  bool failed_ = false;
  long sessionKeys_ = 0;
  Watchdog watchdog_{std::chrono::seconds(20), [this] { return replayText(); }};

  std::string replayText() const {
    return "seed " + std::to_string(seed_) + ", session " + std::to_string(tally_.sessions) +
           ", after about " + std::to_string(tally_.keysSent) + " keys; the last keys: " + keys_.recentKeys();
  }

  bool supply(MonkeyTerminal& terminal) {
    if (sessionKeys_ >= SessionKeys || tally_.keysSent >= budget_) return false;
    const KeyStep step = keys_.next();
    for (int code : step.typedAhead) terminal.typeAhead(code);
    for (int code : step.keys) terminal.pressKey(code);
    const long sent = static_cast<long>(step.typedAhead.size() + step.keys.size());
    tally_.keysSent += sent;
    sessionKeys_ += sent;
    return true;
  }

  void fail(const std::string& what) {
    ADD_FAILURE() << what << "\n" << replayText();
    failed_ = true;
  }

  void runSession() {
    ++tally_.sessions;
    sessionKeys_ = 0;
    MonkeyTerminal terminal([this](MonkeyTerminal& t) { return supply(t); }, [this] { watchdog_.beat(); });
    viewer::Viewer reader(terminal);
    auto runner = std::make_shared<FakeRunner>(keys_);
    viewer::UserFileServices services;
    services.print = [this](std::string_view, const platform::StopRequest&) {
      ++tally_.prints;
      return platform::PrintOutcome{};
    };
    viewer::installUserFiles(reader.hooks, services);
    viewer::installGlossary(reader.hooks);
    viewer::installPictures(reader.hooks, {});
    viewer::installOutside(reader.hooks, runner);
    const std::string start = StartDocuments[keys_.below(std::size(StartDocuments))];
    try {
      viewer::startUp(reader, start, dir_.path());
      commandLoop(reader, terminal);
    } catch (const viewer::ProgramExit& exit) {
      checkExit(exit.status, terminal);
    } catch (const KeyNeverAnswered& never) {
      fail("a key was not answered after " + std::to_string(never.calls) + " terminal calls");
    }
    tally_.handOvers += terminal.handOvers();
    tally_.pictures += terminal.picturesShown();
    tally_.mostTicks = std::max(tally_.mostTicks, terminal.mostTicksForAKey());
    tally_.mostCalls = std::max(tally_.mostCalls, terminal.mostCallsForAKey());
  }

  // The reader's own loop, with the reader checked after every key it has answered.
  void commandLoop(viewer::Viewer& reader, MonkeyTerminal& terminal) {
    reader.screen().refreshAll();
    for (;;) {
      const bool onPicture = reader.currentDocument.kind == viewer::DocKind::Picture && reader.hooks.pictureGetInput;
      const platform::InputEvent event = onPicture ? reader.hooks.pictureGetInput(reader)
                                                   : platform::InputEvent::ofKey(reader.keyboard().waitKey());
      const int code = event.key;
      if (terminal.endRequested()) {
        ++tally_.endRequests;
        viewer::leaveProgram(reader, -1);
      }
      const bool leaving = viewer::dispatchInput(reader, event);
      tally_.documents.insert(reader.currentDocument.path);
      tally_.kinds.insert(reader.currentDocument.kind);
      // Asked to end in the middle of a command, the reader leaves it as it stands and goes.
      if (terminal.endRequested()) continue;
      if (const std::string fault = checkReader(reader, terminal); !fault.empty()) {
        fail("after " + platform::key::keyName(code) + ": " + fault);
        return;
      }
      if (leaving) {
        ++tally_.restarts;
        viewer::leaveProgram(reader, 0);
      }
    }
  }

  void checkExit(int status, const MonkeyTerminal& terminal) {
    const int expected = terminal.endRequested() ? -1 : 0;
    if (status != expected) {
      fail("the reader left with status " + std::to_string(status) + " instead of " + std::to_string(expected));
    }
  }

  void printTally() const {
    std::cout << "monkey: " << tally_.keysSent << " keys, " << tally_.sessions << " starts, " << tally_.restarts
              << " left by Q Y, " << tally_.endRequests << " ended by the end of the keys; " << tally_.documents.size()
              << " documents, " << tally_.kinds.size() << " kinds, " << tally_.pictures << " pictures shown, "
              << tally_.handOvers << " hand-overs, " << tally_.prints << " prints; at most " << tally_.mostCalls
              << " terminal calls and " << tally_.mostTicks << " ticks for one key" << std::endl;
  }
};

}  // namespace
}  // namespace monkey

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Whatever a random key reaches stays harmless: no printer, no modem, no interpreter.
  setenv("COMSPEC", "/bin/true", 1);
  setenv("VIEWER_PRINTER", "true", 1);
  setenv("VIEWER_COM1", "/nonexistent", 1);
  setenv("VIEWER_COM2", "/nonexistent", 1);
  const std::uint64_t seed = monkey::chooseSeed(argc > 1 ? argv[1] : nullptr);
  ::testing::RegisterTest("Monkey", "RandomKeysThroughTheDemo", nullptr, nullptr, __FILE__, __LINE__,
                          [seed]() -> ::testing::Test* { return new monkey::MonkeyTest(seed); });
  return RUN_ALL_TESTS();
}

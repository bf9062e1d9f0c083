// Two processes writing the same file at once: two readers keeping track records, two saving
// CONFIG.ND, two quizzes writing their results. No record is lost or cut into another, and a
// replaced file is always one writer's whole.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "examiner/results_file.h"
#include "platform/terminal/memory_terminal.h"
#include "tests/pressure/pressure_support.h"
#include "tests/support/scratch_directory.h"
#include "tests/userfiles/user_files_fixture.h"
#include "viewer/core/startup.h"
#include "viewer/userfiles/settings_file.h"

namespace pressure {
namespace {

using testing_support::ScratchDirectory;

constexpr int Rounds = 200;

// Runs work(0) and work(1) in two children at once; true when both ended normally.
bool together(const std::function<void(int)>& work) {
  std::fflush(nullptr);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    if (children[i] == 0) {
      work(i);
      ::_exit(0);
    }
  }
  bool ended = true;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    ended = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ended;
}

std::size_t count(const std::string& bytes, const std::string& what) {
  std::size_t n = 0;
  for (auto at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

TEST(Together, TwoReadersLoseNoTrackRecord) {
  // Both readers start from one directory, and so keep their records in one TRACK.TXT, while
  // each goes back and forth between documents of its own.
  ScratchDirectory dir;
  dir.write("CONFIG.ND", testing_support::configWith({{3, "A"}}));
  const std::string starts[] = {"START0.TXT", "START1.TXT"};
  const std::string chapters[] = {"CH0.TXT", "CH1.TXT"};
  for (int i = 0; i < 2; ++i) {
    dir.write(starts[i], "<" + chapters[i] + ">\r\n");
    dir.write(chapters[i], "Chapter\r\n");
  }
  std::string keys;
  for (int i = 0; i < Rounds / 2; ++i) keys += "Enter Left ";
  ASSERT_TRUE(together([&](int i) {
    platform::MemoryTerminal terminal;
    viewer::Viewer reader{terminal};
    viewer::installUserFiles(reader.hooks);
    terminal.pressKeys(keys + "q y");
    viewer::runViewer(reader, starts[i], dir.path());
  }));
  const std::string track = dir.read("TRACK.TXT");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(count(track, "<" + dir.path() + "/" + chapters[i] + "> Right\r\n"), static_cast<std::size_t>(Rounds / 2));
    EXPECT_EQ(count(track, "<" + dir.path() + "/" + starts[i] + "> Left\r\n"), static_cast<std::size_t>(Rounds / 2));
  }
  EXPECT_EQ(count(track, "\r\n"), static_cast<std::size_t>(2 * (Rounds + 2))) << "a separator and a start each";
}

TEST(Together, TwoReadersSavingSettingsLeaveOneWholeFile) {
  ScratchDirectory dir;
  const std::string editors[] = {"vi", "an editor of a much longer name"};
  std::string written[2];
  ASSERT_TRUE(together([&](int i) {
    platform::MemoryTerminal terminal;
    viewer::Viewer reader{terminal};
    reader.configPath = dir.file("CONFIG.ND");
    reader.settings.editor = editors[i];
    for (int n = 0; n < Rounds; ++n) viewer::saveSettings(reader, {});
  }));
  const std::string held = dir.read("CONFIG.ND");
  EXPECT_TRUE(held.find(editors[0] + "\r\n") != std::string::npos ||
              held.find(editors[1] + "\r\n") != std::string::npos)
      << held;
  EXPECT_EQ(count(held, "\r\n"), 15u) << held;
  EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

// Each quiz starts its results afresh, so the file at the end holds what was written after the
// last start; each piece of it must be one quiz's piece whole.
TEST(Together, TwoQuizzesCutNoPieceOfTheResults) {
  ScratchDirectory dir;
  const std::string pieces[] = {std::string(3000, 'a') + "\r\n", std::string(5000, 'b') + "\r\n"};
  ASSERT_TRUE(together([&](int i) {
    examiner::ResultsFile results(dir.file("qresult"));
    results.startAfresh();
    for (int n = 0; n < Rounds; ++n) results.append({pieces[i]});
  }));
  const std::string held = dir.read("qresult");
  std::size_t at = 0;
  while (at < held.size()) {
    const std::string& piece = held[at] == 'a' ? pieces[0] : pieces[1];
    ASSERT_EQ(held.compare(at, piece.size(), piece), 0) << "a cut or mixed piece at byte " << at;
    at += piece.size();
  }
}

}  // namespace
}  // namespace pressure

// Writers killed (SIGKILL) at random moments, a few hundred times over: a replaced file is always
// the old or the new one whole, and a file of appended records the old records and whole new
// ones, never a cut or mixed record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "examiner/results_file.h"
#include "platform/system/record_file.h"
#include "platform/terminal/memory_terminal.h"
#include "tests/pressure/pressure_support.h"
#include "tests/support/scratch_directory.h"
#include "viewer/userfiles/append_record.h"
#include "viewer/userfiles/settings_file.h"

namespace pressure {
namespace {

using testing_support::ScratchDirectory;

constexpr int Kills = 300;

// Runs write(n) for n = 0, 1, 2 ... in a child until it is killed at a random moment, Kills
// times; after each kill, check names what is wrong with what the child left ("" when nothing).
// The random delay starts once the child has finished its first write: on a busy machine a child
// may otherwise not run at all before it is killed, and the kills would test nothing.
std::string killWhileWriting(const std::function<void(int)>& write, const std::function<std::string()>& check) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay(0, 3000);
  for (int kill = 0; kill < Kills; ++kill) {
    std::fflush(nullptr);
    int started[2];
    if (::pipe(started) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      ::close(started[0]);
      write(0);
      if (::write(started[1], "w", 1) != 1) ::_exit(1);
      for (int n = 1;; ++n) write(n);
    }
    ::setpgid(child, child);
    ::close(started[1]);
    char byte = 0;
    const bool wrote = ::read(started[0], &byte, 1) == 1;
    ::close(started[0]);
    if (!wrote) return "the writer ended before its first write was done";
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string wrong = check();
    if (!wrong.empty()) return "after kill " + std::to_string(kill) + ": " + wrong;
  }
  return "";
}

// Whether bytes is old followed by whole lines "<tag> NNNNNN\r\n".
std::string wholeRecords(const std::string& bytes, const std::string& old, const std::string& tag) {
  if (bytes.compare(0, old.size(), old) != 0) return "the old records are gone";
  const std::size_t length = tag.size() + 9;
  for (std::size_t at = old.size(); at < bytes.size(); at += length) {
    const std::string record = bytes.substr(at, length);
    if (record.size() != length || record.compare(0, tag.size() + 1, tag + " ") != 0 ||
        record.compare(length - 2, 2, "\r\n") != 0) {
      return "a cut or mixed record at byte " + std::to_string(at) + ": " + record;
    }
  }
  return "";
}

std::string record(const std::string& tag, int n) {
  std::string number = std::to_string(n % 1000000);
  return tag + " " + std::string(6 - number.size(), '0') + number + "\r\n";
}

TEST(Killed, TheSettingsFileIsTheOldOneOrTheNewOne) {
  ScratchDirectory dir;
  platform::MemoryTerminal terminal;
  viewer::Viewer reader{terminal};
  reader.configPath = dir.file("CONFIG.ND");
  const viewer::UserFiles files;
  const std::string editors[] = {"vi", "an editor of a much longer name"};
  std::string written[2];
  for (int i = 0; i < 2; ++i) {
    reader.settings.editor = editors[i];
    viewer::saveSettings(reader, files);
    written[i] = dir.read("CONFIG.ND");
  }
  EXPECT_EQ(killWhileWriting(
                [&](int n) {
                  reader.settings.editor = editors[n % 2];
                  viewer::saveSettings(reader, files);
                },
                [&]() -> std::string {
                  const std::string held = dir.read("CONFIG.ND");
                  return held == written[0] || held == written[1] ? "" : "CONFIG.ND is cut or mixed: " + held;
                }),
            "");
}

TEST(Killed, TheGlossaryIndexIsTheOldOneOrTheNewOne) {
  ScratchDirectory dir;
  const std::string texts[] = {dir.write("A.TXT", "Apple\r\n  a fruit\r\n"),
                               dir.write("B.TXT", "Pear\r\n  another\r\nPlum\r\n  and one more\r\n")};
  const std::string index = dir.file("GLOSSARY.IDX");
  const auto build = [&](int n) {
    const pid_t tool = ::fork();
    if (tool == 0) {
      ::execl(GLOSSARY_INDEX_PROGRAM, "glossary-index", "-q", texts[n % 2].c_str(), index.c_str(), nullptr);
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(tool, &status, 0);
  };
  std::string built[2];
  for (int i = 0; i < 2; ++i) {
    build(i);
    built[i] = dir.read("GLOSSARY.IDX");
  }
  ASSERT_NE(built[0], built[1]);
  EXPECT_EQ(killWhileWriting(build,
                             [&]() -> std::string {
                               const std::string held = dir.read("GLOSSARY.IDX");
                               return held == built[0] || held == built[1] ? "" : "the index is cut or mixed";
                             }),
            "");
}

TEST(Killed, AppendedRecordsStayWhole) {
  ScratchDirectory dir;
  const std::string old = "the old records\r\n";
  const std::string flag = dir.write("FLAG.TXT", old);
  const std::string track = dir.write("TRACK.TXT", old);
  const std::string results = dir.write("qresult", old);
  const auto checks = [&]() -> std::string {
    return wholeRecords(dir.read("FLAG.TXT"), old, "flag") + wholeRecords(dir.read("TRACK.TXT"), old, "track") +
           wholeRecords(dir.read("qresult"), old, "result");
  };
  EXPECT_EQ(killWhileWriting(
                [&](int n) {
                  viewer::appendRecord(flag, record("flag", n), {});
                  auto file = platform::RecordFile::open(track, platform::RecordFile::Mode::Append);
                  for (int i = 0; i < 10 && file; ++i) file->write(record("track", n * 10 + i));
                  examiner::ResultsFile(results).append({"result ", record("", n).substr(1)});
                },
                checks),
            "");
  EXPECT_GT(dir.read("FLAG.TXT").size(), old.size() + 100) << "the writer was killed before it wrote";
}

}  // namespace
}  // namespace pressure

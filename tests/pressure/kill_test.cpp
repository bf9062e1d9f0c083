// Writers killed (SIGKILL) at random moments, a few hundred times over: a replaced file is always
// the old or the new one whole, and a file of appended records the old records and new ones each
// on a line of its own: only the one being written at the kill may be cut.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// Whether line is the start of a record "<tag> NNNNNN", or all of it when whole.
bool recordShape(std::string_view line, const std::string& tag, bool whole) {
  const std::size_t length = tag.size() + 7;
  if (line.size() > length || (whole && line.size() != length)) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool fits = i < tag.size() ? line[i] == tag[i] : i == tag.size() ? line[i] == ' ' : std::isdigit(line[i]);
    if (!fits) return false;
  }
  return true;
}

// The lines after old that end in CR LF, and what follows the last of them.
struct RecordLines {
  std::vector<std::string_view> whole;
  std::string_view tail;
};

RecordLines linesAfter(std::string_view bytes, std::size_t old) {
  RecordLines lines;
  std::size_t at = old;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string_view::npos; at = end + 2) {
    lines.whole.push_back(bytes.substr(at, end - at));
  }
  lines.tail = bytes.substr(at);
  return lines;
}

// Whether bytes is old followed by lines "<tag> NNNNNN\r\n". A SIGKILL may cut the record being
// written where it crosses a page, and the cut one may stay as the start of a line; but every
// record starts a line of its own, so none runs on from another.
std::string wholeRecords(const std::string& bytes, const std::string& old, const std::string& tag) {
  if (bytes.compare(0, old.size(), old) != 0) return "the old records are gone";
  const RecordLines lines = linesAfter(bytes, old.size());
  for (const std::string_view line : lines.whole) {
    if (!recordShape(line, tag, false)) {
      return "a mixed record at byte " + std::to_string(line.data() - bytes.data()) + ": " + std::string(line);
    }
  }
  std::string_view tail = lines.tail;
  if (tail.ends_with('\r')) tail.remove_suffix(1);
  if (!recordShape(tail, tag, false)) return "a mixed record at the end: " + std::string(tail);
  return "";
}

// How many lines after old hold a whole record.
int wholeRecordCount(const std::string& bytes, const std::string& old, const std::string& tag) {
  const RecordLines lines = linesAfter(bytes, old.size());
  return static_cast<int>(std::count_if(lines.whole.begin(), lines.whole.end(),
                                        [&](std::string_view line) { return recordShape(line, tag, true); }));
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
  EXPECT_GT(wholeRecordCount(dir.read("FLAG.TXT"), old, "flag"), 100) << "the writer was killed before it wrote";
}

}  // namespace
}  // namespace pressure

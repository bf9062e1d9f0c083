// The key monkey in a real terminal: the built reader on a copy of the demo set in tmux, fed
// random keys, bursts and raw bytes, with the window resized and the reader stopped by Ctrl+Z
// and continued. Every key must be answered; each time the reader leaves (Q Y, at random or at
// the end) it must exit 0 with the terminal's modes as they were, the alternate screen left and
// the cursor shown. Started again in a window smaller than 80 x 25, it must refuse with its
// message and status 1, the modes as they were. The seed is printed; PAGEWALK_MONKEY_SEED (or the first argument) replays
// the run, and PAGEWALK_MONKEY_KEYS sets its length.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"
#include "tests/monkey/random_stream.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::TmuxPane;

constexpr long DefaultKeys = 2000;
// What the reader says when the window it starts in is too small for its screen.
constexpr std::string_view UnfitWindow = "the terminal must be at least 80 x 25";

// tmux's names for the keys that the reader knows, and some that it does not.
constexpr std::array KeyNames{
    "Enter", "Enter", "Enter", "Down", "Down", "Up", "Left", "Right", "Escape", "Home", "End",
    "PPage", "NPage", "IC", "DC", "F1", "F2", "F3", "F5", "F6", "F9", "F12", "Tab", "BSpace",
    "Space", "C-Home", "C-Left", "C-Right", "M-x", "C-c", "C-d", "C-e", "C-j", "C-l", "C-r",
    "C-s", "C-x", "C-y", "f", "b", "l", "g", "w", "m", "p", "v", "e", "d", "c", "q", "x",
    "y", "n", "+", "-", "S-Up", "M-Left", "C-F5"};

// Raw bytes a terminal (or a hostile paste) may send: broken and unknown escape sequences,
// UTF-8 the code page has and has not, a lone continuation byte.
constexpr std::array RawInputs{
    "\033[", "\033O", "\033[1;5", "\033[999;999H", "\033[200~paste\033[201~", "\033]0;title\007",
    "\303\251", "\342\224\200", "\360\237\230\200", "\200", "\377", "\033\033", "\033[M !!",
    "\033[<0;10;10M"};

// The window sizes tried: smaller and larger than 80 x 25 and odd ones.
constexpr std::array<std::array<int, 2>, 7> WindowSizes{
    {{80, 25}, {80, 25}, {100, 40}, {60, 20}, {79, 24}, {132, 50}, {20, 5}}};

// The fields of a process's /proc stat after its command's name (state first); empty when it is
// gone. The name is in parentheses and may itself hold any byte, so the last ")" ends it.
std::string statFields(const fs::path& process) {
  std::ifstream stat(process / "stat");
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    // Gone between the open and the read (ESRCH), which the stream reports by throwing.
    return "";
  }
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() ? text.substr(close + 2) : "";
}

// The state letter of a process as /proc tells it: R running, S sleeping, T stopped; ' ' when it
// is gone.
char processState(int pid) {
  const std::string fields = statFields(fs::path("/proc") / std::to_string(pid));
  return fields.empty() ? ' ' : fields[0];
}

// The processes of the session that pid leads, a line each: pid, parent, process group, the
// terminal's foreground group, state, wait channel and command, for a failure to tell where each
// one was.
std::string sessionProcesses(int pid) {
  std::string table = "pid ppid pgrp tpgid state wchan command\n";
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::istringstream fields(statFields(entry.path()));
    std::string state, parent, group, session, tty, foreground;
    if (!(fields >> state >> parent >> group >> session >> tty >> foreground) || session != std::to_string(pid)) continue;
    std::ifstream wchan(entry.path() / "wchan");
    std::string channel;
    std::getline(wchan, channel);
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    std::getline(comm, command);
    table += name + " " + parent + " " + group + " " + foreground + " " + state + " " + channel + " " + command + "\n";
  }
  return table;
}

// The bytes a process has read so far, files and terminal together; -1 when it is gone.
long long bytesRead(int pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string field; io >> field;) {
    long long value = 0;
    io >> value;
    if (field == "rchar:") return value;
  }
  return -1;
}

// The pane's terminal seen from the side of the programs in it, to learn how much of what was
// typed has not been read yet.
class PaneInput {
 public:
  explicit PaneInput(const std::string& ttyPath) : fd_(open(ttyPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
  ~PaneInput() {
    if (fd_ >= 0) close(fd_);
  }
  PaneInput(const PaneInput&) = delete;
  PaneInput& operator=(const PaneInput&) = delete;
  // Bytes waiting to be read; -1 when that cannot be learnt.
  int unread() const {
    int count = 0;
    return fd_ >= 0 && ioctl(fd_, FIONREAD, &count) == 0 ? count : -1;
  }

 private:
  int fd_;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MonkeyInTerminal : public ::testing::Test {
 public:
  explicit MonkeyInTerminal(std::uint64_t seed) : seed_(seed), random_(seed) {}

  void TestBody() override {
    for (const fs::directory_entry& entry : fs::directory_iterator(DEMO_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "CMakeFiles" || name.ends_with(".cmake")) continue;
      fs::copy(entry.path(), fs::path(dir_.path()) / name, fs::copy_options::recursive);
    }
    std::cout << "monkey: seed " << seed_ << " (PAGEWALK_MONKEY_SEED=" << seed_ << " replays), " << budget_
              << " keys" << std::endl;
    TmuxPane pane(paneOptions());
    ASSERT_TRUE(pane.waitUntilWaitingForKeys("viewer")) << pane.capture().dump();
    const PaneInput input(pane.format("#{pane_tty}"));
    ASSERT_GE(input.unread(), 0) << "the pane's terminal cannot be asked what is unread";
    input_ = &input;
    while (sent_ < budget_ && !HasFailure()) step(pane);
    if (!HasFailure()) leave(pane);
    std::cout << "monkey: " << sent_ << " keys, " << resizes_ << " resizes, " << linesOf(dir_.read(".stops")).size() << " stops by Ctrl+Z, "
              << checkedExits_ << " exits (restarts " << checkedExits_ - 1 << ", " << refusedStarts_
              << " of them refused in a small window)" << std::endl;
  }

 private:
  const std::uint64_t seed_;
  const long budget_ = monkey::keyCount(DefaultKeys);
  monkey::RandomStream random_;
  e2e::ScratchDirectory dir_;
  long sent_ = 0;
  int resizes_ = 0;
  std::size_t checkedExits_ = 0;
  int refusedStarts_ = 0;
  // While the window is too small for a reader to start: the exits noted when it became so.
  std::optional<std::size_t> exitsInSmallWindow_;
  std::deque<std::string> recent_;
  const PaneInput* input_ = nullptr;

  // A shell with job control that notes the terminal's modes, then starts the reader again each
  // time it leaves until told to stop, noting its status and the modes after it each time. A
  // reader that stops itself on a Ctrl+Z is brought back with fg, as a person at the shell would;
  // the status line is written at once, as the monkey reads the file meanwhile. Keys go on while
  // the shell has the terminal, between readers: without flow control and signal keys in its
  // modes, a Ctrl+S among them does not stop the terminal's output, which only a Ctrl+Q the
  // monkey never types would start again (a reader that refuses a small window hung on its beep),
  // and a Ctrl+C or Ctrl+Z does not end or stop the shell, a reader that has not yet taken the
  // terminal, or the stty.
  e2e::PaneOptions paneOptions() const {
    const std::string line =
        "stty -ixon -isig; stty -g > .before; set -m; "
        "while :; do sh -c 'echo $$ > .reader; exec \"$0\" 2> .error' '" VIEWER_PROGRAM "'; s=$?; "
        "while [ $s -eq 148 ]; do echo >> .stops; fg > /dev/null; s=$?; done; "
        "m=\"$s \"; while IFS= read -r l || [ -n \"$l\" ]; do m=\"$m$l \"; done < .error; "
        "printf '%s\\n' \"$m\" >> .statuses; "
        "stty -g >> .afters; [ -e .done ] && break; done; "
        "exec sleep 100000";
    return {.command = {"sh", "-c", line},
            .directory = dir_.path(),
            .environment = {"COMSPEC=/bin/true", "SHELL=/bin/true", "VIEWER_PRINTER=true",
                            "VIEWER_COM1=/nonexistent", "VIEWER_COM2=/nonexistent", "VISUAL=/bin/true",
                            "EDITOR=/bin/true"}};
  }

  std::string replayText() const {
    std::string text = "seed " + std::to_string(seed_) + ", after " + std::to_string(sent_) + " keys; the last: ";
    for (const std::string& step : recent_) text += step + " | ";
    return text;
  }
  void remember(std::string step) {
    recent_.push_back(std::move(step));
    if (recent_.size() > 30) recent_.pop_front();
  }
  std::size_t exitCount() const { return linesOf(dir_.read(".statuses")).size(); }
  // What the reader had read, and how often it had left, before a key went. Taken before the key
  // is sent: on a busy machine tmux may return from sending only once the reader has answered, or
  // has left and the shell has noted it, and an exit counted in the "before" is waited for in vain.
  struct BeforeKey {
    long long read;
    std::size_t exits;
  };
  BeforeKey beforeKey() const { return {bytesRead(readerPid()), exitCount()}; }
  int readerPid() const {
    const std::string text = dir_.read(".reader");
    return text.empty() ? -1 : std::stoi(text);
  }

  void step(TmuxPane& pane) {
    // In a window too small for it, a reader that leaves is followed by readers that refuse to
    // start, and keys sent then go to the shell: the window grows first, as a person would make it.
    if (exitsInSmallWindow_ && exitCount() > *exitsInSmallWindow_) {
      resize(pane, 80, 25);
      return;
    }
    const std::uint64_t kind = random_.below(100);
    if (kind < 3) {
      const auto& size = WindowSizes[random_.below(WindowSizes.size())];
      resize(pane, size[0], size[1]);
      return;
    }
    const BeforeKey before = beforeKey();
    if (kind < 5) {
      send(pane, {"C-z"});
    } else if (kind < 10) {
      std::vector<std::string> burst;
      for (std::uint64_t n = 2 + random_.below(15); n > 0; --n) burst.push_back(KeyNames[random_.below(KeyNames.size())]);
      send(pane, burst);
    } else if (kind < 15) {
      const std::string bytes = RawInputs[random_.below(RawInputs.size())];
      pane.sendBytes(bytes);
      ++sent_;
      remember("bytes " + std::to_string(bytes.size()));
    } else if (kind < 30) {
      std::string text;
      for (std::uint64_t n = 1 + random_.below(10); n > 0; --n) text += static_cast<char>(' ' + random_.below(95));
      // As bytes: tmux takes an argument that ends in ";" for the end of its command.
      pane.sendBytes(text);
      sent_ += static_cast<long>(text.size());
      remember("text \"" + text + "\"");
    } else {
      send(pane, {KeyNames[random_.below(KeyNames.size())]});
    }
    awaitAnswer(pane, before);
  }

  void resize(TmuxPane& pane, int columns, int rows) {
    pane.resize(columns, rows);
    ++resizes_;
    remember("resize " + std::to_string(columns) + "x" + std::to_string(rows));
    const bool fits = columns >= 80 && rows >= 25;
    if (fits) {
      exitsInSmallWindow_.reset();
    } else if (!exitsInSmallWindow_) {
      exitsInSmallWindow_ = exitCount();
    }
  }

  void send(TmuxPane& pane, const std::vector<std::string>& keys) {
    pane.sendKeys(keys);
    sent_ += static_cast<long>(keys.size());
    std::string names;
    for (const std::string& k : keys) names += (names.empty() ? "" : " ") + k;
    remember(names);
  }

  // The reader has answered when it waits for the next key: it says so when it starts a new wait.
  // A key it refuses within its wait shows only as input read since it was sent, nothing left
  // unread and the reader asleep, for longer than the rest of an escape sequence is waited for.
  // Or it has left. Stopped by a Ctrl+Z, it must be continued by the shell within the bound too.
  // Anything else is a hang. The bound is generous: CI runs the real-terminal tests side by side
  // on a busy machine, where a shell has been seen to take over 20 s to note an exit.
  void awaitAnswer(TmuxPane& pane, const BeforeKey& before) {
    std::optional<std::chrono::steady_clock::time_point> idleSince;
    const bool answered = TmuxPane::waitUntil(
        [&] {
          if (exitCount() > before.exits) return true;
          const int pid = readerPid();
          const char state = processState(pid);
          if (state == 'T') {
            idleSince.reset();
            return false;
          }
          if (pane.waitUntilWaitingForKeys("viewer", 0ms)) return true;
          if (state != 'S' || bytesRead(pid) == before.read || input_->unread() != 0) {
            idleSince.reset();
            return false;
          }
          const auto now = std::chrono::steady_clock::now();
          if (!idleSince) idleSince = now;
          return now - *idleSince > 150ms;
        },
        60s);
    // Gone, the reader has answered by leaving; the shell notes that in its own time, which on a
    // loaded machine has taken more than a minute (seed 11, once in three runs).
    const bool left =
        answered || (processState(readerPid()) == ' ' &&
                     TmuxPane::waitUntil([&] { return exitCount() > before.exits || shellEnded(pane); }, 180s));
    if (!left) {
      ADD_FAILURE() << "the reader did not answer (state " << processState(readerPid()) << ", " << input_->unread()
                    << " bytes unread, " << exitCount() << " exits noted)\n" << replayText() << "\n"
                    << pane.capture().dump() << "the pane's processes:\n" << sessionProcesses(pane.pid());
      return;
    }
    checkExits();
  }

  // Every time the reader has left: status 0 and the terminal's modes as they were at the start.
  void checkExits() {
    const std::vector<std::string> statuses = linesOf(dir_.read(".statuses"));
    const std::vector<std::string> afters = linesOf(dir_.read(".afters"));
    const std::string before = dir_.read(".before");
    for (; checkedExits_ < statuses.size() && checkedExits_ < afters.size(); ++checkedExits_) {
      const std::string& status = statuses[checkedExits_];
      if (status.starts_with("1 ") && status.find(UnfitWindow) != std::string::npos) {
        ++refusedStarts_;
      } else {
        EXPECT_EQ(status, "0 ") << "exit " << checkedExits_ + 1 << "\n" << replayText();
      }
      EXPECT_EQ(afters[checkedExits_] + "\n", before) << "exit " << checkedExits_ + 1 << "\n" << replayText();
    }
  }

  // Told to stop, the shell ends its loop at the reader's next exit and runs sleep in its place.
  static bool shellEnded(TmuxPane& pane) { return pane.format("#{pane_current_command}") == "sleep"; }

  // At the end: out of whatever prompt or picture the keys left open, then Q Y, until the shell
  // has ended. Its end, not the next exit, is what is waited for: a reader that refuses a small
  // window may leave just before the shell is told to stop, and the shell then starts another.
  void leave(TmuxPane& pane) {
    pane.resize(80, 25);
    dir_.write(".done", "");
    for (int attempt = 0; attempt < 20 && !shellEnded(pane); ++attempt) {
      for (const char* k : {"Escape", "q", "y"}) {
        if (shellEnded(pane)) break;
        const BeforeKey before = beforeKey();
        send(pane, {k});
        awaitAnswer(pane, before);
      }
    }
    ASSERT_TRUE(shellEnded(pane)) << "the reader never left (state " << processState(readerPid()) << ")\n"
                                  << replayText() << "\n" << pane.capture().dump();
    ASSERT_EQ(linesOf(dir_.read(".afters")).size(), exitCount());
    checkExits();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::uint64_t seed = monkey::chooseSeed(argc > 1 ? argv[1] : nullptr);
  ::testing::RegisterTest("MonkeyInTerminal", "RandomKeysResizesAndStops", nullptr, nullptr, __FILE__, __LINE__,
                          [seed]() -> ::testing::Test* { return new MonkeyInTerminal(seed); });
  return RUN_ALL_TESTS();
}

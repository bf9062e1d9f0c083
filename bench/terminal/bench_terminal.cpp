// Whole programs timed as a person meets them, on an 80 x 25 pseudo-terminal read back by a
// terminal emulator; each prints "name value" lines for bench/run:
//   bench_terminal first-page TEXT DIR -- COMMAND...
//       seconds from starting the program until a page is drawn: its first row holds text and its
//       last row shows TEXT, or one of the texts that "|" parts in TEXT (the reader's status row,
//       its "Please Wait" over the start of a text that is still loading, or less's prompt)
//   bench_terminal key READY KEY TEXT DIR -- COMMAND...
//       once the last row shows READY, seconds from pressing KEY (End, PgDn, Down or the bytes
//       themselves) until the screen shows TEXT
//   bench_terminal bytes DIR -- COMMAND...
//       for a reader that announces its key waits, on a document whose every line holds two links:
//       the bytes sent and the cells changed by a highlight move, a line scroll and a page turn
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/terminal/pty_session.h"

namespace {

using bench::Clock;
using bench::PtySession;

constexpr std::chrono::seconds Patience{180};
constexpr int LastRow = 24;
constexpr int PageLines = 24;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string keyBytes(const std::string& key) {
  // The keys as xterm sends them in keypad-transmit mode, which curses and less both switch on.
  static const std::map<std::string, std::string> named = {{"End", "\x1bOF"}, {"PgDn", "\x1b[6~"}, {"Down", "\x1bOB"}};
  const auto found = named.find(key);
  return found != named.end() ? found->second : key;
}

bool lastRowShows(const PtySession& session, const std::string& text) {
  return session.rowText(LastRow).find(text) != std::string::npos;
}

bool pageShows(const PtySession& session, const std::string& texts) {
  if (session.rowText(0).find_first_not_of(' ') == std::string::npos) return false;
  for (std::size_t from = 0; from <= texts.size();) {
    const std::size_t bar = std::min(texts.find('|', from), texts.size());
    if (lastRowShows(session, texts.substr(from, bar - from))) return true;
    from = bar + 1;
  }
  return false;
}

int fail(const char* what, const PtySession& session) {
  std::fprintf(stderr, "%s; the screen shows:\n", what);
  for (int row = 0; row <= LastRow; ++row) std::fprintf(stderr, "|%s|\n", session.rowText(row).c_str());
  return 1;
}

int firstPage(const std::string& text, const std::string& directory, const std::vector<std::string>& command) {
  const auto start = Clock::now();
  PtySession session(command, directory);
  if (!session.waitFor([&](const PtySession& s) { return pageShows(s, text); }, start + Patience)) {
    return fail("the first page never came", session);
  }
  std::printf("seconds %.4f\n", secondsSince(start));
  return 0;
}

int keyToText(const std::string& ready, const std::string& key, const std::string& text, const std::string& directory,
              const std::vector<std::string>& command) {
  PtySession session(command, directory);
  if (!session.waitFor([&](const PtySession& s) { return lastRowShows(s, ready); }, Clock::now() + Patience)) {
    return fail("the first page never came", session);
  }
  const auto pressed = Clock::now();
  session.send(keyBytes(key));
  if (!session.waitFor([&](const PtySession& s) { return s.screenHolds(text); }, pressed + Patience)) {
    return fail("the text never came", session);
  }
  std::printf("seconds %.4f\n", secondsSince(pressed));
  return 0;
}

// Presses a key, waits for the program to wait again and prints what it cost.
bool measureKey(PtySession& session, const char* name, const std::string& key) {
  const std::vector<bench::CellLook> before = session.cells();
  const std::size_t bytesBefore = session.bytesRead();
  session.send(key);
  if (!session.waitForKeyWait(Clock::now() + Patience)) return false;
  const std::vector<bench::CellLook> after = session.cells();
  std::size_t changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) changed += before[i] == after[i] ? 0 : 1;
  std::printf("%s_bytes %zu\n%s_cells %zu\n", name, session.bytesRead() - bytesBefore, name, changed);
  return changed > 0;
}

int bytesPerKey(const std::string& directory, const std::vector<std::string>& command) {
  PtySession session(command, directory);
  if (!session.waitForKeyWait(Clock::now() + Patience)) return fail("the reader never waited for a key", session);
  // The cursor starts on the first link of the top line; Down goes to the second link of that line.
  if (!measureKey(session, "highlight_move", keyBytes("Down"))) return fail("Down changed nothing", session);
  // + walks the cursor line down to the bottom row; one more scrolls the page by a line.
  for (int line = 1; line < PageLines; ++line) {
    session.send("+");
    if (!session.waitForKeyWait(Clock::now() + Patience)) return fail("+ was not taken", session);
  }
  const std::string secondRow = session.rowText(1);
  if (!measureKey(session, "line_scroll", "+") || session.rowText(0) != secondRow) {
    return fail("+ on the bottom row did not scroll by one line", session);
  }
  if (!measureKey(session, "page_turn", keyBytes("PgDn"))) return fail("PgDn changed nothing", session);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      command.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      args.resize(i);
      break;
    }
  }
  if (!command.empty()) {
    if (args.size() == 3 && args[0] == "first-page") return firstPage(args[1], args[2], command);
    if (args.size() == 5 && args[0] == "key") return keyToText(args[1], args[2], args[3], args[4], command);
    if (args.size() == 2 && args[0] == "bytes") return bytesPerKey(args[1], command);
  }
  std::fprintf(stderr,
               "usage: bench_terminal first-page TEXT DIR -- COMMAND... | key READY KEY TEXT DIR -- COMMAND... |"
               " bytes DIR -- COMMAND...\n");
  return 2;
}

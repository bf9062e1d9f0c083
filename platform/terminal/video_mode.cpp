/*
 * Decides at start-up whether the display can carry an 80 x 25 text screen. gatherDisplayFacts
 * asks the system, the environment and the terminal database; decideVideoMode works from those
 * facts alone, so it gives the same answer for facts made up by hand. The result holds either a
 * mode or a refusal, and reportRefusal prints the latter.
 */
#include "platform/terminal/video_mode.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/terminal/escaped_text.h"
#include "platform/terminal/terminfo_entry.h"

namespace platform {
namespace {

std::string environment(const char* name) {
  // getenv gives null for an unset variable, which a std::string must not be built from. Callers
  // see unset and empty alike.
  const char* value = std::getenv(name);
  return value ? value : "";
}


}  // namespace

// "xterm-direct2" gives "xterm-256color", "xterm" and "xterm-256color" again: whatever follows
// "-direct" is dropped too.
std::vector<std::string> terminalTypeCandidates(std::string_view term) {
  const auto direct = term.find("-direct");
  if (direct == std::string_view::npos) return {std::string(term)};
  const std::string base(term.substr(0, direct));
  return {base + "-256color", base, "xterm-256color"};
}

VideoMode decideVideoMode(const DisplayFacts& facts) {
  VideoMode result;
  // The first test that fails gives the reason. An empty or dumb TERM also leaves terminalType
  // empty, so both must be tested before it or they would be reported as unknown types.
  if (!facts.inputIsTerminal || !facts.outputIsTerminal) {
    result.refusal = "the standard input and output must be a terminal";
  } else if (facts.term.empty()) {
    result.refusal = "the terminal type is not set (TERM)";
  } else if (facts.term == "dumb") {
    result.refusal = "a dumb terminal cannot show a full screen";
  } else if (facts.terminalType.empty()) {
    result.refusal = "unknown terminal type " + facts.term;
  } else if (facts.columns < 80 || facts.rows < 25) {
    result.refusal = "the terminal must be at least 80 x 25 (this one is " +
                     std::to_string(facts.columns) + " x " + std::to_string(facts.rows) + ")";
  } else {
    result.terminalType = facts.terminalType;
    const bool colour = facts.colours >= 8 && facts.noColor.empty();
    result.mode = colour ? ColourTextMode : MonochromeTextMode;
  }
  return result;
}

DisplayFacts gatherDisplayFacts() {
  DisplayFacts facts;
  facts.inputIsTerminal = isatty(STDIN_FILENO) == 1;
  facts.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  facts.term = environment("TERM");
  facts.noColor = environment("NO_COLOR");
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    facts.columns = size.ws_col;
    facts.rows = size.ws_row;
  }
  if (facts.term.empty() || facts.term == "dumb") return facts;
  for (const std::string& type : terminalTypeCandidates(facts.term)) {
    const auto entry = readTerminfoEntry(type);
    if (!entry) continue;
    facts.terminalType = type;
    facts.colours = entry->colours;
    // The window's own size wins; the entry fills in a side that the ioctl left at 0. If the entry
    // has none either, -1 stays and decideVideoMode refuses it as too small.
    if (facts.columns <= 0) facts.columns = entry->columns;
    if (facts.rows <= 0) facts.rows = entry->rows;
    break;
  }
  return facts;
}

void reportRefusal(const VideoMode& mode, std::string_view program) {
  if (isatty(STDOUT_FILENO) == 1) {
    std::fputs("\a", stdout);
    std::fflush(stdout);
  }
  // The refusal may quote TERM, which may hold anything.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               escapedText(mode.refusal).c_str());
}

}  // namespace platform

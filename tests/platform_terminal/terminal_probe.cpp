// terminal_probe: shows a 4000-byte screen image through the curses terminal and logs every key
// code it reads, so that tests in a real terminal can check the rendering and the key decoding.
//
//   terminal_probe [options] IMAGE
//     --log FILE        append "mode N", then "key CODE NAME" for each key, "end" at the end
//     --pid FILE        write the process id
//     --mode auto|3|7   the video mode (auto: the start-up display test)
//     --blink STYLE     program, terminal, bright or none
//     --cursor SHAPE    hidden, normal or block
//     --echo-row ROW    also show the last key on that row (refreshing that row only)
//     --quit CODE       the key code that ends the probe (default 17, Ctrl+Q)
//     --crash CODE      the key code that raises SIGSEGV
//     --abort CODE      the key code that calls abort()
// Exit status: 0 at the quit key or an end request, 1 when the display is refused, 2 for bad usage.
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/signals.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/key_codes.h"
#include "platform/terminal/video_mode.h"

namespace {

struct ProbeOptions {
  std::string image;
  std::string log;
  std::string pidFile;
  std::string mode = "auto";
  platform::BlinkStyle blink = platform::BlinkStyle::Program;
  std::optional<platform::CursorShape> cursor;
  int echoRow = -1;
  int quitKey = 17;
  int crashKey = -1;
  int abortKey = -1;
};

std::optional<platform::CursorShape> shapeFromName(const std::string& name) {
  if (name == "hidden") return platform::CursorShape::Hidden;
  if (name == "normal") return platform::CursorShape::Normal;
  if (name == "block") return platform::CursorShape::Block;
  return std::nullopt;
}

std::optional<ProbeOptions> parse(int argc, char** argv) {
  ProbeOptions options;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      options.image = arg;
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    const std::string& value = args[++i];
    if (arg == "--log") {
      options.log = value;
    } else if (arg == "--pid") {
      options.pidFile = value;
    } else if (arg == "--mode") {
      options.mode = value;
    } else if (arg == "--blink") {
      const auto blink = platform::blinkStyleFromName(value);
      if (!blink) return std::nullopt;
      options.blink = *blink;
    } else if (arg == "--cursor") {
      options.cursor = shapeFromName(value);
      if (!options.cursor) return std::nullopt;
    } else if (arg == "--echo-row") {
      options.echoRow = std::stoi(value);
    } else if (arg == "--quit") {
      options.quitKey = std::stoi(value);
    } else if (arg == "--crash") {
      options.crashKey = std::stoi(value);
    } else if (arg == "--abort") {
      options.abortKey = std::stoi(value);
    } else {
      return std::nullopt;
    }
  }
  if (options.image.empty()) return std::nullopt;
  return options;
}

void logLine(const ProbeOptions& options, const std::string& line) {
  if (options.log.empty()) return;
  std::ofstream log(options.log, std::ios::app);
  log << line << '\n';
}

void echoKey(platform::ScreenImage& image, int row, const std::string& text) {
  for (int column = 0; column < platform::ScreenColumns; ++column) {
    const auto i = static_cast<std::size_t>(column);
    image.character(row, column) = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    image.attribute(row, column) = 0x07;
  }
}

int run(const ProbeOptions& options, const platform::ScreenImage& start, int mode,
        const std::string& terminalType) {
  platform::CursesOptions cursesOptions;
  cursesOptions.videoMode = mode;
  cursesOptions.blink = options.blink;
  cursesOptions.terminalType = terminalType;
  platform::CursesTerminal terminal(cursesOptions);
  platform::ScreenImage image = start;
  terminal.refreshRows(image, 0, platform::ScreenRows);
  if (options.cursor) terminal.setCursorShape(*options.cursor);
  const int shownMode = terminal.usesColour() ? platform::ColourTextMode : platform::MonochromeTextMode;
  logLine(options, "mode " + std::to_string(shownMode));
  while (true) {
    const int code = terminal.readKey();
    if (code == 0) break;
    logLine(options, "key " + std::to_string(code) + " " + platform::key::keyName(code));
    if (code == options.crashKey) std::raise(SIGSEGV);
    if (code == options.abortKey) std::abort();
    if (code == options.quitKey) break;
    if (options.echoRow >= 0 && options.echoRow < platform::ScreenRows) {
      echoKey(image, options.echoRow, "key " + std::to_string(code) + " " + platform::key::keyName(code));
      terminal.refreshRows(image, options.echoRow, 1);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const auto options = parse(argc, argv);
  if (!options) {
    std::cerr << "usage: terminal_probe [--log FILE] [--pid FILE] [--mode auto|3|7] "
                 "[--blink STYLE] [--cursor SHAPE] [--echo-row ROW] [--quit CODE] "
                 "[--crash CODE] [--abort CODE] IMAGE\n";
    return 2;
  }
  std::ifstream file(options->image, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    std::cerr << "terminal_probe: cannot read " << options->image << '\n';
    return 2;
  }
  platform::ScreenImage image;
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.bytes.size()), image.bytes.begin());
  if (!options->pidFile.empty()) std::ofstream(options->pidFile) << getpid() << '\n';

  const platform::VideoMode display = platform::checkVideoMode();
  if (display.mode == platform::NoTextMode) {
    platform::reportRefusal(display, "terminal_probe");
    return 1;
  }
  int mode = display.mode;
  for (const int named : {platform::ColourTextMode, platform::MonochromeTextMode}) {
    if (options->mode == std::to_string(named)) mode = named;
  }
  int status = 0;
  try {
    status = run(*options, image, mode, display.terminalType);
  } catch (const std::exception& error) {
    std::cerr << "terminal_probe: " << error.what() << '\n';
    return 1;
  }
  logLine(*options, "end");
  platform::reraiseEndSignal();
  return status;
}

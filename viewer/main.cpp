// viewer: the hypertext reader. Checks the display, takes over the terminal, wires the feature
// subsystems into the core and runs it; the terminal is given back on every way out.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "platform/pictures/graphics_config.h"
#include "platform/system/directory.h"
#include "platform/system/signals.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/escaped_text.h"
#include "platform/terminal/video_mode.h"
#include "viewer/core/startup.h"
#include "viewer/features.h"
#include "viewer/program_options.h"

namespace {

int runOnTerminal(const viewer::ProgramOptions& options, const platform::pictures::GraphicsSetup& graphics) {
  platform::VideoMode mode = platform::checkVideoMode();
  if (mode.mode == platform::NoTextMode) {
    platform::reportRefusal(mode, "viewer");
    return 1;
  }
  platform::CursesOptions curses;
  curses.videoMode = options.monochrome ? platform::MonochromeTextMode : mode.mode;
  curses.blink = options.blink;
  curses.terminalType = mode.terminalType;
  curses.pictures = options.pictures;
  curses.mouse = options.mouse;
  curses.trueColour = platform::colourTermIsTrueColour(std::getenv("COLORTERM"));

  int status = 0;
  {
    std::unique_ptr<platform::CursesTerminal> terminal;
    try {
      terminal = std::make_unique<platform::CursesTerminal>(curses);
    } catch (const std::exception& failure) {
      std::cerr << "viewer: " << platform::escapedText(failure.what()) << "\n";
      return 1;
    }
    viewer::Viewer reader(*terminal);
    reader.startVideoMode = curses.videoMode;
    viewer::installFeatures(reader, graphics);
    status = viewer::runViewer(reader, options.document, platform::currentDirectory());
  }
  if (status < 0) {
    platform::reraiseEndSignal();
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const viewer::ParsedOptions parsed =
      viewer::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "viewer: " << platform::escapedText(parsed.error) << "\n" << viewer::usageText("viewer");
    return 2;
  }
  if (parsed.options->showHelp) {
    std::cout << viewer::usageText("viewer");
    return 0;
  }
  if (parsed.options->showVersion) {
    std::cout << viewer::versionText();
    return 0;
  }
  // The emulated graphics hardware; a value that cannot be read is a mistake of the user's, told
  // before the screen is taken.
  const char* graphicsValue = std::getenv("VIEWER_GRAPHICS");
  const platform::pictures::GraphicsParse graphics = platform::pictures::parseGraphicsConfig(graphicsValue ? graphicsValue : "");
  if (!graphics.setup) {
    std::cerr << "viewer: " << graphics.error << "\n";
    return 2;
  }
  return runOnTerminal(*parsed.options, *graphics.setup);
}

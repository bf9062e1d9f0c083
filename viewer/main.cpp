// viewer: the hypertext reader. Checks the display, takes over the terminal, wires the feature
// subsystems into the core and runs it; the terminal is given back on every way out.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/pictures/graphics_config.h"
#include "platform/system/directory.h"
#include "platform/system/signals.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/escaped_text.h"
#include "platform/terminal/video_mode.h"
#include "viewer/core/document_dump.h"
#include "viewer/core/startup.h"
#include "viewer/features.h"
#include "viewer/program_options.h"
#include "viewer/userfiles/settings_file.h"

namespace {

// The standard streams are written with stdio: the reader needs no iostreams, whose set-up at
// every start costs more than anything these few lines do.
void tell(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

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
  // A failure that no part of the reader can carry on from (the picture library unusable when the
  // first picture is drawn) is told once the terminal is given back, where it stays readable.
  std::string failure;
  {
    std::unique_ptr<platform::CursesTerminal> terminal;
    try {
      terminal = std::make_unique<platform::CursesTerminal>(curses);
    } catch (const std::exception& failure) {
      tell(stderr, "viewer: " + platform::escapedText(failure.what()) + "\n");
      return 1;
    }
    viewer::Viewer reader(*terminal);
    reader.startVideoMode = curses.videoMode;
    viewer::installFeatures(reader, graphics);
    try {
      status = viewer::runViewer(reader, options.document, platform::currentDirectory());
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }
  }
  if (!failure.empty()) {
    tell(stderr, "viewer: " + platform::escapedText(failure) + "\n");
    return 1;
  }
  if (status < 0) {
    platform::reraiseEndSignal();
    return 1;
  }
  return status;
}

// --dump: the document's lines on standard output, with the delimiters that the reader started
// here would use. No terminal is looked at, so it works in a pipe and without TERM.
int runDump(const viewer::ProgramOptions& options) {
  const auto here = platform::DirectoryHandle::open(".");
  if (!here) {
    tell(stderr, "viewer: the current directory cannot be read\n");
    return 1;
  }
  viewer::DumpOptions dump;
  dump.links = options.links;
  dump.delimiters = viewer::readSettingsOnly("CONFIG.ND").delimiters;
  const viewer::MessageId id = viewer::dumpDocument(*here, options.document, dump, [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  });
  if (id != viewer::Ok) {
    tell(stderr, "viewer: " + platform::escapedText(options.document) + ": " + std::string(viewer::messageText(id)) + "\n");
    return 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    tell(stderr, "viewer: cannot write the dump\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the character set is the user's: it tells which characters the terminal takes. Numbers
  // and messages stay as in the C locale, and the other categories are never loaded.
  std::setlocale(LC_CTYPE, "");
  const viewer::ParsedOptions parsed =
      viewer::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    tell(stderr, "viewer: " + platform::escapedText(parsed.error) + "\nTry 'viewer --help' for more information.\n");
    return 2;
  }
  if (parsed.options->showHelp) {
    tell(stdout, viewer::usageText("viewer"));
    return 0;
  }
  if (parsed.options->showVersion) {
    tell(stdout, viewer::versionText());
    return 0;
  }
  if (parsed.options->dump) return runDump(*parsed.options);
  // The emulated graphics hardware; a value that cannot be read is a mistake of the user's, told
  // before the screen is taken.
  const char* graphicsValue = std::getenv("VIEWER_GRAPHICS");
  const platform::pictures::GraphicsParse graphics = platform::pictures::parseGraphicsConfig(graphicsValue ? graphicsValue : "");
  if (!graphics.setup) {
    tell(stderr, "viewer: " + graphics.error + "\n");
    return 2;
  }
  return runOnTerminal(*parsed.options, *graphics.setup);
}

// The command line of viewer: options first, then the first document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/cell_style.h"
#include "platform/terminal/picture_form.h"

namespace viewer {

struct ProgramOptions {
  std::string document = "START.TXT";
  platform::BlinkStyle blink = platform::BlinkStyle::Program;
  platform::PictureForm pictures = platform::PictureForm::Auto;
  bool monochrome = false;
  // Write the document's display lines to standard output instead of reading it on the terminal,
  // with its links numbered and listed when links is set too.
  bool dump = false;
  bool links = false;
  bool mouse = true;
  bool showHelp = false;
  bool showVersion = false;
};

struct ParsedOptions {
  std::optional<ProgramOptions> options;  // nullopt when the command line is wrong
  std::string error;                      // what was wrong
};

// Options end at "--" or at the first argument that is not one; the first other argument is the
// document, and any after it are ignored.
ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments);

std::string usageText(const std::string& program);
std::string versionText();

}  // namespace viewer

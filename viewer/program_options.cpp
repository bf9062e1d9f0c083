#include "viewer/program_options.h"

namespace viewer {

ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments) {
  ProgramOptions options;
  bool haveDocument = false;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (haveDocument) continue;
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      if (argument == "--help" || argument == "-h") {
        options.showHelp = true;
      } else if (argument == "--version") {
        options.showVersion = true;
      } else if (argument == "--monochrome") {
        options.monochrome = true;
      } else if (argument.rfind("--blink=", 0) == 0) {
        const auto style = platform::blinkStyleFromName(argument.substr(8));
        if (!style) return {std::nullopt, "unknown blink style '" + argument.substr(8) + "'"};
        options.blink = *style;
      } else {
        return {std::nullopt, "unknown option '" + argument + "'"};
      }
    } else {
      options.document = argument;
      haveDocument = true;
    }
  }
  return {options, {}};
}

std::string usageText(const std::string& program) {
  return "Usage: " + program + " [OPTION]... [DOCUMENT]\n"
         "Reads a set of linked plain text documents, starting with DOCUMENT (START.TXT when none\n"
         "is given) in the current directory.\n"
         "\n"
         "  --blink=STYLE   how blinking cells are shown: program (the default: the reader\n"
         "                  blinks them itself), terminal, bright (a bright background) or none\n"
         "  --monochrome    draw without colours, as on a monochrome screen (so does NO_COLOR)\n"
         "  --help          show this text and exit\n"
         "  --version       show the version and exit\n"
         "  --              end of the options\n"
         "\n"
         "Keys: Up and Down move between links, Enter follows one, Esc goes back, F1 is help,\n"
         "Q leaves.\n";
}

std::string versionText() { return "viewer (Pagewalk) " PAGEWALK_VERSION "\n"; }

}  // namespace viewer

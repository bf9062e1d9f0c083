/*
 * Turns the command line into either a filled ProgramOptions or one line of error text, and builds
 * the usage and version texts. The parser pulls codes from an OptionScanner until End, and each
 * code sets a field or checks a value. The first error returns at once with nullopt, so a caller
 * gets no half-filled options. Help and version merely set flags here, so an error after them on
 * the command line still wins.
 */
#include "viewer/program_options.h"

#include "platform/system/option_scanner.h"

namespace viewer {
namespace {

// Version starts at 256, above the char codes, so a long option without a letter cannot collide
// with a short one. Help is 'h' itself, so -h and --help reach the same case.
enum Code { Help = 'h', Version = 256, Monochrome, Blink, Pictures, Dump, Links, NoMouse };

// By the getopt_long convention the empty last entry ends the table, and a null third field has
// the fourth returned as the code.
constexpr option longOptions[] = {
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {"monochrome", no_argument, nullptr, Monochrome},
    {"blink", required_argument, nullptr, Blink},
    {"pictures", required_argument, nullptr, Pictures},
    {"dump", no_argument, nullptr, Dump},
    {"links", no_argument, nullptr, Links},
    {"no-mouse", no_argument, nullptr, NoMouse},
    {},
};

}  // namespace

ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments) {
  using platform::OptionScanner;
  OptionScanner scanner(arguments, platform::OperandOrder::OptionsFirst, "h", longOptions);
  ProgramOptions options;
  for (int code = scanner.next(); code != OptionScanner::End; code = scanner.next()) {
    switch (code) {
      case Help: options.showHelp = true; break;
      case Version: options.showVersion = true; break;
      case Monochrome: options.monochrome = true; break;
      case Dump: options.dump = true; break;
      case Links: options.links = true; break;
      case NoMouse: options.mouse = false; break;
      case Blink: {
        // A repeated option overwrites the earlier value, but an unknown name ends the parse
        // wherever it stands.
        const auto style = platform::blinkStyleFromName(scanner.value());
        if (!style) return {std::nullopt, "unknown blink style '" + scanner.value() + "'"};
        options.blink = *style;
        break;
      }
      case Pictures: {
        const auto form = platform::pictureFormFromName(scanner.value());
        if (!form) return {std::nullopt, "unknown picture form '" + scanner.value() + "'"};
        options.pictures = *form;
        break;
      }
      case OptionScanner::MissingValue: {
        // Blink and pictures alone take a value, so whatever is not --pictures is --blink. Another
        // option with required_argument needs its own wording here.
        const bool pictures = scanner.refusedOption() == "--pictures";
        return {std::nullopt, "option '" + scanner.refusedOption() + (pictures ? "' needs a form" : "' needs a style")};
      }
      default: return {std::nullopt, "unknown option '" + scanner.refusedOption() + "'"};
    }
  }
  // Checked after the loop so that --links may stand before or after --dump.
  if (options.links && !options.dump) return {std::nullopt, "option '--links' needs '--dump'"};
  const std::vector<std::string> operands = scanner.operands();
  // Without an operand, the default name in ProgramOptions stays.
  if (!operands.empty()) options.document = operands.front();
  return {options, {}};
}
// The defaults named in this text repeat the initial values of ProgramOptions; change both
// together.
std::string usageText(const std::string& program) {
  // At most 79 columns and 23 rows: all of it shows on the smallest terminal the reader runs on,
  // with the shell's next prompt below it.
  return "Usage: " + program + " [OPTION]... [DOCUMENT]\n"
         "Reads a set of linked plain text documents, starting with DOCUMENT\n"
         "(START.TXT when none is given) in the current directory.\n"
         "\n"
         "  --blink=STYLE   how blinking cells are shown: program (the default: the\n"
         "                  reader blinks them), terminal, bright (background) or none\n"
         "  --pictures=FORM how pictures reach the terminal: auto (the default: the\n"
         "                  terminal is asked), kitty, sixel or cells (character cells)\n"
         "  --monochrome    draw without colours (so does NO_COLOR)\n"
         "  --no-mouse      leave the mouse to the terminal (to select text) instead of\n"
         "                  taking clicks and the wheel\n"
         "  --dump          write the document's lines to standard output and exit, as\n"
         "                  the reader makes them, in UTF-8; no terminal is needed\n"
         "  --links         with --dump: mark links [N] and list their targets at the end\n"
         "  -h, --help      show this text and exit\n"
         "  --version       show the version and exit\n"
         "  --              end of the options\n"
         "\n"
         "A UTF-8 file shows in the PC's characters, with stand-ins; others are CP437.\n"
         "\n"
         "Keys: Up and Down move between links, Enter follows one, Esc goes back,\n"
         "F1 is help, Q leaves. Mouse: a click follows a link or a hot spot, or turns\n"
         "the page on the status row's arrows; the wheel moves as Up and Down do.\n";
}

// The macro must be a string literal, as it is joined to its neighbours by literal concatenation.
std::string versionText() { return "viewer (Pagewalk) " PAGEWALK_VERSION "\n"; }

}  // namespace viewer

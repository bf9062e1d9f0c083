// The command line of glossary-index: options and operands in any order, "--" ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr std::string_view GlossaryIndexUsage =
    "Usage: glossary-index [OPTION]... [TEXT [INDEX]]\n"
    "Builds the glossary index INDEX (default: GLOSSARY.IDX beside TEXT) from the glossary\n"
    "text TEXT (default: GLOSSARY.TXT in the current directory).\n"
    "\n"
    "  -p, --page-size=N  records in one index page, 1 to 2520 (default 64)\n"
    "  -q, --quiet        print nothing but problems\n"
    "      --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "An entry is a line that begins with a character other than white space, with the\n"
    "lines after it that begin with white space. Its key is the line up to a tab, two\n"
    "spaces or a colon, without trailing spaces, letters a-z made A-Z, at most 21 bytes.\n"
    "Exit status: 0 when the index was written, 1 when it was not, 2 for a bad option.\n";

struct GlossaryIndexOptions {
  int pageSize = 0;  // 0: the builder's default
  bool quiet = false;
  bool showHelp = false;     // --help came before anything wrong: nothing else was read
  bool showVersion = false;  // the same for --version
  std::vector<std::string> files;  // TEXT and INDEX, when given
};

struct ParsedIndexOptions {
  std::optional<GlossaryIndexOptions> options;  // nullopt when the command line is wrong
  std::string error;                            // what was wrong; may quote an argument
};

ParsedIndexOptions parseGlossaryIndexOptions(const std::vector<std::string>& arguments);

}  // namespace tools

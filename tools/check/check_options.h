// The command line of pagewalk-check: options and the document in any order, "--" ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools::check {

inline constexpr std::string_view CheckUsage =
    "Usage: pagewalk-check [OPTION]... [DOCUMENT]\n"
    "Follows every link that the reader could follow from DOCUMENT (default START.TXT), with the\n"
    "current directory as the reader's start directory, and reports what would go wrong:\n"
    "missing targets, places and texts that are not there, pictures that cannot be shown, hot\n"
    "spots that are skipped, glossary words without a key, a damaged or stale glossary index, a\n"
    "quiz file whose layout is off, and documents that no link reaches. DOS and TEL: links are\n"
    "listed as notes for review.\n"
    "\n"
    "  -C, --directory=DIR  start in DIR, as the reader started there would\n"
    "      --format=FORMAT  text (FILE:LINE:COLUMN: message, the default) or json\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when nothing is wrong, 1 when something is, 2 for a bad command line.\n";

enum class OutputFormat { Text, Json };

struct CheckOptions {
  OutputFormat format = OutputFormat::Text;
  std::string directory;            // empty: the current directory
  std::string document = "START.TXT";
  bool showHelp = false;     // --help came before anything wrong: nothing else was read
  bool showVersion = false;  // the same for --version
};

struct ParsedCheckOptions {
  std::optional<CheckOptions> options;  // nullopt when the command line is wrong
  std::string error;                    // what was wrong; may quote an argument
};

ParsedCheckOptions parseCheckOptions(const std::vector<std::string>& arguments);

}  // namespace tools::check

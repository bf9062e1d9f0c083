// glossary-index: builds the GLOSSARY.IDX that the reader needs beside a GLOSSARY.TXT.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/host_path.h"
#include "platform/terminal/escaped_text.h"
#include "tools/glossary_builder.h"

namespace {

constexpr std::string_view Usage =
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

struct Options {
  int pageSize = 0;
  bool quiet = false;
  std::vector<std::string> files;
};

// problem may quote an argument, which may hold anything.
[[noreturn]] void badUsage(const std::string& problem) {
  std::fprintf(stderr, "glossary-index: %s\n%.*s", platform::escapedText(problem).c_str(),
               static_cast<int>(Usage.size()), Usage.data());
  std::exit(2);
}

int parsePageSize(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
    badUsage("the page size must be a number from 1 to 2520: '" + text + "'");
  }
  const int size = std::stoi(text);
  if (size < 1 || size > 2520) badUsage("the page size must be a number from 1 to 2520: '" + text + "'");
  return size;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help") {
      std::fwrite(Usage.data(), 1, Usage.size(), stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::printf("glossary-index %s\n", PAGEWALK_VERSION);
      std::exit(0);
    } else if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "-p" || arg == "--page-size") {
      if (i + 1 >= argc) badUsage("option " + arg + " needs a number");
      options.pageSize = parsePageSize(argv[++i]);
    } else if (arg.rfind("--page-size=", 0) == 0) {
      options.pageSize = parsePageSize(arg.substr(12));
    } else if (arg.rfind("-p", 0) == 0) {
      options.pageSize = parsePageSize(arg.substr(2));
    } else {
      badUsage("unknown option " + arg);
    }
  }
  if (options.files.size() > 2) badUsage("too many files: give TEXT and at most INDEX");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  const std::string text = platform::resolvePath(options.files.empty() ? "GLOSSARY.TXT" : options.files[0]);
  const std::string index = options.files.size() > 1 ? options.files[1] : tools::defaultIndexPath(text);

  const tools::BuildResult result = tools::buildGlossaryIndex(text, index, options.pageSize);
  const std::string shownIndex = platform::escapedText(index);
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "glossary-index: warning: %s\n", warning.c_str());
  }
  for (const std::string& error : result.errors) std::fprintf(stderr, "glossary-index: %s\n", error.c_str());
  if (!result.written) {
    std::fprintf(stderr, "glossary-index: no index written; %s is as it was\n", shownIndex.c_str());
    return 1;
  }
  if (!options.quiet) {
    std::printf("%s: %zu keys in %d page%s of %d records\n", shownIndex.c_str(), result.keys,
                result.pageCount, result.pageCount == 1 ? "" : "s", result.pageSize);
  }
  return 0;
}

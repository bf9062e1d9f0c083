// glossary-index: builds the GLOSSARY.IDX that the reader needs beside a GLOSSARY.TXT.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/host_path.h"
#include "platform/terminal/escaped_text.h"
#include "tools/glossary_builder.h"
#include "tools/glossary_index_options.h"

namespace {

// problem may quote an argument, which may hold anything.
[[noreturn]] void badUsage(const std::string& problem) {
  // The usage text is a view with no promise of a closing zero, so its length is passed along.
  // Exit status 2 marks a wrong command line, as against 1 for a build that failed.
  std::fprintf(stderr, "glossary-index: %s\n%.*s", platform::escapedText(problem).c_str(),
               static_cast<int>(tools::GlossaryIndexUsage.size()), tools::GlossaryIndexUsage.data());
  std::exit(2);
}

tools::GlossaryIndexOptions parseOptions(int argc, char** argv) {
  const tools::ParsedIndexOptions parsed = tools::parseGlossaryIndexOptions({argv + 1, argv + argc});
  // badUsage does not return, so parsed.options holds a value from here on.
  if (!parsed.options) badUsage(parsed.error);
  if (parsed.options->showHelp) {
    std::fwrite(tools::GlossaryIndexUsage.data(), 1, tools::GlossaryIndexUsage.size(), stdout);
    std::exit(0);
  }
  if (parsed.options->showVersion) {
    std::printf("glossary-index %s\n", PAGEWALK_VERSION);
    std::exit(0);
  }
  return *parsed.options;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::GlossaryIndexOptions options = parseOptions(argc, argv);
  // The first name is the text and the second the index. With no names, GLOSSARY.TXT is looked for
  // in the current directory. The default index path is made from the resolved text path, so the
  // index lands beside the file that was found.
  const std::string text = platform::resolvePath(options.files.empty() ? "GLOSSARY.TXT" : options.files[0]);
  const std::string index = options.files.size() > 1 ? options.files[1] : tools::defaultIndexPath(text);

  const tools::BuildResult result = tools::buildGlossaryIndex(text, index, options.pageSize);
  const std::string shownIndex = platform::escapedText(index);
  // Warnings are printed even when the build failed, and before the errors that stopped it.
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "glossary-index: warning: %s\n", warning.c_str());
  }
  for (const std::string& error : result.errors) std::fprintf(stderr, "glossary-index: %s\n", error.c_str());
  if (!result.written) {
    std::fprintf(stderr, "glossary-index: no index written; %s is as it was\n", shownIndex.c_str());
    return 1;
  }
  // The quiet option holds back only this summary; warnings and errors have already gone to
  // stderr.
  if (!options.quiet) {
    std::printf("%s: %zu keys in %d page%s of %d records\n", shownIndex.c_str(), result.keys,
                result.pageCount, result.pageCount == 1 ? "" : "s", result.pageSize);
  }
  return 0;
}

// pagewalk-check: follows every link of a document set as the reader would, and reports what would
// go wrong on the way.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/directory.h"
#include "platform/system/directory_handle.h"
#include "platform/terminal/escaped_text.h"
#include "tools/check/check_options.h"
#include "tools/check/findings.h"
#include "tools/check/set_walker.h"

namespace {

// problem may quote an argument, which may hold anything.
[[noreturn]] void badUsage(const std::string& problem) {
  std::fprintf(stderr, "pagewalk-check: %s\n%.*s", platform::escapedText(problem).c_str(),
               static_cast<int>(tools::check::CheckUsage.size()), tools::check::CheckUsage.data());
  std::exit(2);
}

tools::check::CheckOptions parseOptions(int argc, char** argv) {
  const tools::check::ParsedCheckOptions parsed = tools::check::parseCheckOptions({argv + 1, argv + argc});
  if (!parsed.options) badUsage(parsed.error);
  if (parsed.options->showHelp) {
    std::fwrite(tools::check::CheckUsage.data(), 1, tools::check::CheckUsage.size(), stdout);
    std::exit(0);
  }
  if (parsed.options->showVersion) {
    std::printf("pagewalk-check %s\n", PAGEWALK_VERSION);
    std::exit(0);
  }
  return *parsed.options;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::check::CheckOptions options = parseOptions(argc, argv);
  // The start directory stands for the root of a DOS set's drive, so it is kept as an absolute path.
  std::string startPath = options.directory.empty() ? platform::currentDirectory() : options.directory;
  if (!startPath.starts_with('/')) startPath = platform::currentDirectory() + "/" + startPath;
  startPath = std::filesystem::path(startPath).lexically_normal().string();
  while (startPath.size() > 1 && startPath.back() == '/') startPath.pop_back();
  std::optional<platform::DirectoryHandle> start = platform::DirectoryHandle::open(startPath);
  if (!start) badUsage("no such directory: '" + startPath + "'");

  tools::check::Findings findings;
  tools::check::SetWalker walker(findings, std::move(*start));
  walker.walk(options.document);

  const std::string report = options.format == tools::check::OutputFormat::Json ? tools::check::asJson(findings.all())
                                                                                 : tools::check::asText(findings.all());
  std::fwrite(report.data(), 1, report.size(), stdout);
  return findings.anyError() ? 1 : 0;
}

/*
 * Turns the command-line arguments into a CheckOptions value or one error text. The loop takes
 * codes from the scanner until it reports the end; the first refusal, or a request for help or the
 * version, returns at once. Operands are gathered on the side and judged after the loop.
 */
#include "tools/check/check_options.h"

#include "platform/system/option_scanner.h"

namespace tools::check {
namespace {

// The long-only codes start at 256, above the char codes of short options, while 'C' serves both
// -C and --directory.
enum Code { Directory = 'C', Format = 256, Help, Version };

constexpr option longOptions[] = {
    {"directory", required_argument, nullptr, Directory},
    {"format", required_argument, nullptr, Format},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {},
};

ParsedCheckOptions refused(const std::string& error) { return {std::nullopt, error}; }

}  // namespace

ParsedCheckOptions parseCheckOptions(const std::vector<std::string>& arguments) {
  using platform::OptionScanner;
  OptionScanner scanner(arguments, platform::OperandOrder::Interleaved, "C:", longOptions);
  CheckOptions options;
  std::vector<std::string> documents;
  for (int code = scanner.next(); code != OptionScanner::End; code = scanner.next()) {
    switch (code) {
      case OptionScanner::Operand: documents.push_back(scanner.value()); break;
      case Directory:
        // Refused because an empty directory in the options already means the current one.
        if (scanner.value().empty()) return refused("option -C needs a directory");
        options.directory = scanner.value();
        break;
      case Format:
        if (scanner.value() == "text") {
          options.format = OutputFormat::Text;
        } else if (scanner.value() == "json") {
          options.format = OutputFormat::Json;
        } else {
          return refused("the format must be text or json: '" + scanner.value() + "'");
        }
        break;
      case Help: options.showHelp = true; return {options, {}};
      case Version: options.showVersion = true; return {options, {}};
      case OptionScanner::MissingValue: return refused("option " + scanner.refusedOption() + " needs a value");
      default: return refused("unknown option " + scanner.refusedOption());
    }
  }
  // Operands still held by the scanner join those met in the loop, so both count towards the limit
  // of one.
  for (std::string& document : scanner.operands()) documents.push_back(std::move(document));
  if (documents.size() > 1) return refused("too many documents: give at most one");
  if (!documents.empty()) options.document = documents[0];
  // Without an operand START.TXT stands, so an empty name here was given as an argument.
  if (options.document.empty()) return refused("the document name is empty");
  return {options, {}};
}

}  // namespace tools::check

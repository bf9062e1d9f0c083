/*
 * Turns the argument list into either a filled set of options or one error text, never both. The
 * scanner hands over one code at a time and the loop stores what it means, with the first bad
 * argument ending the reading. Files are gathered in the loop and again from the scanner's
 * remaining operands afterwards, and only then counted.
 */
#include "tools/glossary_index_options.h"

#include "platform/system/option_scanner.h"

namespace tools {
namespace {

constexpr int MaxPageSize = 2520;

// Long-only options start at 256, above every byte value, so their codes cannot collide with a
// short option's letter.
enum Code { PageSize = 'p', Quiet = 'q', Help = 256, Version };

constexpr option longOptions[] = {
    {"page-size", required_argument, nullptr, PageSize},
    {"quiet", no_argument, nullptr, Quiet},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {},
};

// The page size of text, or nullopt when it is not a number from 1 to MaxPageSize.
std::optional<int> pageSizeOf(const std::string& text) {
  // The length limit comes before the conversion so that stoi cannot overflow: "99999" gets
  // through to the range test, "100000" does not.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int size = std::stoi(text);
  if (size < 1 || size > MaxPageSize) return std::nullopt;
  return size;
}

ParsedIndexOptions refused(const std::string& error) { return {std::nullopt, error}; }

}  // namespace

ParsedIndexOptions parseGlossaryIndexOptions(const std::vector<std::string>& arguments) {
  using platform::OptionScanner;
  OptionScanner scanner(arguments, platform::OperandOrder::Interleaved, "p:q", longOptions);
  GlossaryIndexOptions options;
  for (int code = scanner.next(); code != OptionScanner::End; code = scanner.next()) {
    switch (code) {
      case OptionScanner::Operand: options.files.push_back(scanner.value()); break;
      case Quiet: options.quiet = true; break;
      case PageSize: {
        const std::optional<int> size = pageSizeOf(scanner.value());
        if (!size) return refused("the page size must be a number from 1 to 2520: '" + scanner.value() + "'");
        options.pageSize = *size;
        break;
      }
      case Help: options.showHelp = true; return {options, {}};
      case Version: options.showVersion = true; return {options, {}};
      case OptionScanner::MissingValue:
        return refused("option " + scanner.refusedOption() + " needs a number");
      default: return refused("unknown option " + scanner.refusedOption());
    }
  }
  for (std::string& file : scanner.operands()) options.files.push_back(std::move(file));
  if (options.files.size() > 2) return refused("too many files: give TEXT and at most INDEX");
  return {options, {}};
}

}  // namespace tools

/*
 * Tells whether the command line is one lone help or version option, by running its single word
 * through OptionScanner.
 */
#include "platform/system/lone_option.h"

#include "platform/system/option_scanner.h"

namespace platform {
namespace {

// Above every char value, so no code can be mistaken for an option letter or for '?'.
enum Code { Help = 256, Version };

constexpr option longOptions[] = {
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {},
};

}  // namespace

LoneOption loneOption(const std::vector<std::string>& words) {
  if (words.size() != 1) return LoneOption::None;
  OptionScanner scanner(words, OperandOrder::OptionsFirst, "", longOptions);
  switch (scanner.next()) {
    case Help: return LoneOption::Help;
    case Version: return LoneOption::Version;
    default: return LoneOption::None;
  }
}

}  // namespace platform

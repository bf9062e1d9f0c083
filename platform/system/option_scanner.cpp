#include "platform/system/option_scanner.h"

namespace platform {

OptionScanner::OptionScanner(const std::vector<std::string>& words, OperandOrder order,
                             std::string_view shortOptions, const option* longOptions)
    : longOptions_(longOptions) {
  words_.reserve(words.size() + 1);
  words_.emplace_back("program");
  words_.insert(words_.end(), words.begin(), words.end());
  for (std::string& word : words_) argv_.push_back(word.data());
  argv_.push_back(nullptr);
  // "+" and "-" both keep getopt from reordering the words, whatever POSIXLY_CORRECT says; ":"
  // tells a missing value from an unknown option.
  shortOptions_ = order == OperandOrder::OptionsFirst ? "+:" : "-:";
  shortOptions_ += shortOptions;
  optind = 0;  // GNU getopt: start again from the first word and forget any half-read cluster
  opterr = 0;
}

int OptionScanner::next() {
  const int before = optind > 0 ? optind : 1;
  const int code = getopt_long(static_cast<int>(words_.size()), argv_.data(), shortOptions_.c_str(),
                               longOptions_, nullptr);
  // A long option always uses up its word; a letter inside a cluster ("-qx") does not.
  const std::string_view previous = optind > before ? std::string_view(argv_[optind - 1]) : "";
  lastWasLong_ = previous.size() > 2 && previous.starts_with("--");
  return code;
}

std::string OptionScanner::value() const { return optarg != nullptr ? optarg : ""; }

std::string OptionScanner::refusedOption() const {
  if (lastWasLong_) return argv_[optind - 1];
  return std::string("-") + static_cast<char>(optopt);
}

std::vector<std::string> OptionScanner::operands() const {
  const auto first = static_cast<std::size_t>(optind > 0 ? optind : 1);
  if (first >= words_.size()) return {};
  return {words_.begin() + static_cast<std::ptrdiff_t>(first), words_.end()};
}

}  // namespace platform

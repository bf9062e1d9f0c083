// Command-line options read with getopt_long. getopt keeps its place in globals of the C library and
// may reorder the words it is given; the scanner works on its own copy of the words and starts the
// C library afresh, so that the caller's words stay as they were and a process (a test) can read
// several command lines.
#pragma once

#include <getopt.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the options end.
enum class OperandOrder {
  OptionsFirst,  // at the first word that is not an option: the rest are operands
  Interleaved,   // nowhere: options and operands may come in any order
};

class OptionScanner {
 public:
  // What next() gives besides the codes of longOptions and the letters of shortOptions.
  static constexpr int End = -1;           // no more options; operands() holds the rest
  static constexpr int Operand = 1;        // an operand between options (Interleaved); see value()
  static constexpr int Unknown = '?';      // an unknown option, or a value given to a flag
  static constexpr int MissingValue = ':';

  // words: the arguments after the program's name. shortOptions in getopt's form ("p:q"), without
  // its leading flags; longOptions ends with an all-zero entry and must outlive the scanner.
  OptionScanner(const std::vector<std::string>& words, OperandOrder order, std::string_view shortOptions,
                const option* longOptions);
  OptionScanner(const OptionScanner&) = delete;
  OptionScanner& operator=(const OptionScanner&) = delete;

  int next();
  // The value of the option just read, or the operand; "" when there is none.
  std::string value() const;
  // The option just refused (Unknown, MissingValue) as it was written: "--colour=red", "-x".
  std::string refusedOption() const;
  // After End: the words that follow the options.
  std::vector<std::string> operands() const;

 private:
  std::vector<std::string> words_;  // the program's name first, as getopt expects
  std::vector<char*> argv_;
  std::string shortOptions_;
  const option* longOptions_;
  bool lastWasLong_ = false;
};

}  // namespace platform

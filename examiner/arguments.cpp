#include "examiner/arguments.h"

#include "examiner/quiz_text.h"

namespace examiner {
namespace {

bool isSeparator(char c) { return c == ' ' || c == ',' || c == ';' || c == '\t'; }

}  // namespace

Arguments splitArguments(std::string_view tail) {
  Arguments arguments;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < tail.size() && count < ArgumentCount) {
    if (isSeparator(tail[i])) {
      ++i;
      continue;
    }
    std::string_view token;
    if (tail[i] == '"' || tail[i] == '\'') {
      const std::size_t close = tail.find(tail[i], i + 1);
      const std::size_t end = close == std::string_view::npos ? tail.size() : close;
      token = tail.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? tail.size() : close + 1;
    } else {
      std::size_t end = i;
      while (end < tail.size() && !isSeparator(tail[end])) ++end;
      token = tail.substr(i, end - i);
      i = end;
    }
    arguments[count++] = std::string(token.substr(0, TextLength));
  }
  return arguments;
}

std::string commandTail(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& word : words) {
    if (!tail.empty()) tail += ' ';
    const bool hasBlank = word.find_first_of(" \t") != std::string::npos;
    if (hasBlank && word.find('"') == std::string::npos) {
      tail += '"' + word + '"';
    } else if (hasBlank && word.find('\'') == std::string::npos) {
      tail += '\'' + word + '\'';
    } else {
      tail += word;
    }
  }
  return tail;
}

}  // namespace examiner

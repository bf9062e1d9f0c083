/*
 * Turns the command line into a fixed array of 20 strings. A single word goes through the
 * DOS-style splitter, while several words are copied unchanged; either way unfilled entries stay
 * empty.
 */
#include "examiner/arguments.h"

#include <algorithm>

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
      // For "a b",c the closing quote is at 4, so the token is a b and i moves to 5, the comma. An
      // empty pair of quotes still takes an entry.
      const std::size_t end = close == std::string_view::npos ? tail.size() : close;
      token = tail.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? tail.size() : close + 1;
    } else {
      std::size_t end = i;
      while (end < tail.size() && !isSeparator(tail[end])) ++end;
      token = tail.substr(i, end - i);
      i = end;
    }
    arguments[count++] = std::string(token);
  }
  return arguments;
}

Arguments argumentsOfWords(const std::vector<std::string>& words) {
  if (words.size() == 1) return splitArguments(words.front());
  Arguments arguments;
  std::copy_n(words.begin(), std::min(words.size(), ArgumentCount), arguments.begin());
  return arguments;
}

}  // namespace examiner

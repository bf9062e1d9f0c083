// Any command tail, and any words a shell could give: at most 20 arguments, together never longer
// than what they were taken from, none of them holding a separator unless it was quoted, and a
// single word split as the tail it is.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "examiner/arguments.h"
#include "tests/fuzz/canary.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool quoted(std::string_view tail) { return tail.find_first_of("\"'") != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  const examiner::Arguments split = examiner::splitArguments(tail);
  std::size_t total = 0;
  for (const std::string& argument : split) {
    total += argument.size();
    if (!quoted(tail)) require(argument.find_first_of(" ,;\t") == std::string::npos);
    require(tail.find(argument) != std::string_view::npos);
  }
  require(total <= tail.size());

  // The same bytes as the words of a shell, cut at each NUL as an argument vector is.
  std::vector<std::string> words;
  for (std::size_t at = 0; at <= tail.size();) {
    const std::size_t end = std::min(tail.find('\0', at), tail.size());
    words.emplace_back(tail.substr(at, end - at));
    at = end + 1;
  }
  const examiner::Arguments given = examiner::argumentsOfWords(words);
  if (words.size() == 1) {
    require(given == split);
  } else {
    for (std::size_t i = 0; i < examiner::ArgumentCount; ++i) {
      require(given[i] == (i < words.size() ? words[i] : std::string()));
    }
  }
  FUZZ_CANARY(split[19].find(' ') != std::string::npos && split[19].find(',') != std::string::npos,
              "a twentieth argument, quoted, that holds a space and a comma");
  return 0;
}

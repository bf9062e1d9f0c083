// A search text made ready for scanning long runs of bytes: letters a to z match in either case,
// every other byte only itself. Candidates (the first and the last byte matching) are found 64
// places at a time, with AVX2 where the processor has it, SSE2 on every other x86-64, byte by byte
// elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace viewer {

class FoldedPattern {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  explicit FoldedPattern(std::string_view pattern);
  std::size_t size() const { return values_.size(); }

  // Whether the size() bytes at text match.
  bool matchesAt(const unsigned char* text) const;
  // The first start at or after from whose match lies inside the size bytes at text, or npos.
  std::size_t findFirst(const unsigned char* text, std::size_t size, std::size_t from) const;
  // The last start whose match ends at or before end, or npos.
  std::size_t findLast(const unsigned char* text, std::size_t end) const;

 private:
  // A byte matches when, OR-ed with its fold bit (0x20 for a letter, else 0), it equals value.
  std::string folds_;
  std::string values_;
};

}  // namespace viewer

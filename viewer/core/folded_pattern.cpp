#include "viewer/core/folded_pattern.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/system/ascii_case.h"

namespace viewer {
namespace {

// The pattern's first and last byte, the two tested at every place.
struct Ends {
  unsigned char firstFold, firstValue, lastFold, lastValue;
  std::size_t lastAt;  // size - 1

  bool candidate(const unsigned char* at) const {
    return (at[0] | firstFold) == firstValue && (at[lastAt] | lastFold) == lastValue;
  }
};

Ends endsOf(const std::string& folds, const std::string& values) {
  const auto byte = [](char c) { return static_cast<unsigned char>(c); };
  return {byte(folds.front()), byte(values.front()), byte(folds.back()), byte(values.back()), values.size() - 1};
}

// Bit i set: the place at + i is a candidate (i < 32, or < 16 for SSE2).
using MaskAt = unsigned (*)(const Ends&, const unsigned char*);

#if defined(__x86_64__)
unsigned sse2Mask(const Ends& ends, const unsigned char* at) {
  const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto same = [](__m128i bytes, unsigned char fold, unsigned char value) {
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(static_cast<char>(fold))),
                          _mm_set1_epi8(static_cast<char>(value)));
  };
  const __m128i hit = _mm_and_si128(same(load(at), ends.firstFold, ends.firstValue),
                                    same(load(at + ends.lastAt), ends.lastFold, ends.lastValue));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

// Written out, not with lambdas: a lambda would not take the function's target.
__attribute__((target("avx2"))) unsigned avx2Mask(const Ends& ends, const unsigned char* at) {
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + ends.lastAt));
  const __m256i firstHit = _mm256_cmpeq_epi8(_mm256_or_si256(first, _mm256_set1_epi8(static_cast<char>(ends.firstFold))),
                                             _mm256_set1_epi8(static_cast<char>(ends.firstValue)));
  const __m256i lastHit = _mm256_cmpeq_epi8(_mm256_or_si256(last, _mm256_set1_epi8(static_cast<char>(ends.lastFold))),
                                            _mm256_set1_epi8(static_cast<char>(ends.lastValue)));
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(firstHit, lastHit)));
}
#endif

// The widest vector this processor offers: the mask function and the places one call tests.
struct Vector {
  MaskAt mask = nullptr;
  std::size_t width = 0;
};

Vector chooseVector() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return {avx2Mask, 32};
  return {sse2Mask, 16};
#else
  return {};
#endif
}

const Vector& vector() {
  static const Vector chosen = chooseVector();
  return chosen;
}

}  // namespace

FoldedPattern::FoldedPattern(std::string_view pattern) {
  for (const char c : pattern) {
    const auto byte = static_cast<unsigned char>(c);
    const char fold = platform::asciiUpper(byte) >= 'A' && platform::asciiUpper(byte) <= 'Z' ? 0x20 : 0x00;
    folds_ += fold;
    values_ += static_cast<char>(byte | static_cast<unsigned char>(fold));
  }
}

bool FoldedPattern::matchesAt(const unsigned char* text) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if ((text[i] | static_cast<unsigned char>(folds_[i])) != static_cast<unsigned char>(values_[i])) return false;
  }
  return true;
}

std::size_t FoldedPattern::findFirst(const unsigned char* text, std::size_t size, std::size_t from) const {
  if (values_.empty() || size < values_.size()) return npos;
  const Ends ends = endsOf(folds_, values_);
  const std::size_t lastStart = size - values_.size();
  std::size_t at = from;
  // A vector's loads reach width - 1 bytes past the last place it tests, never past the text.
  if (const Vector& v = vector(); v.mask != nullptr) {
    for (; at + v.width - 1 <= lastStart; at += v.width) {
      for (unsigned mask = v.mask(ends, text + at); mask != 0; mask &= mask - 1) {
        const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctz(mask));
        if (matchesAt(text + candidate)) return candidate;
      }
    }
  }
  for (; at <= lastStart; ++at) {
    if (ends.candidate(text + at) && matchesAt(text + at)) return at;
  }
  return npos;
}

std::size_t FoldedPattern::findLast(const unsigned char* text, std::size_t end) const {
  if (values_.empty() || end < values_.size()) return npos;
  const Ends ends = endsOf(folds_, values_);
  // Places are tested from the last start down; count is how many remain untested, 0 .. count - 1.
  std::size_t count = end - values_.size() + 1;
  if (const Vector& v = vector(); v.mask != nullptr) {
    for (; count >= v.width; count -= v.width) {
      const std::size_t at = count - v.width;
      for (unsigned mask = v.mask(ends, text + at); mask != 0;) {
        const unsigned top = 31u - static_cast<unsigned>(__builtin_clz(mask));
        if (matchesAt(text + at + top)) return at + top;
        mask &= ~(1u << top);
      }
    }
  }
  while (count > 0) {
    --count;
    if (ends.candidate(text + count) && matchesAt(text + count)) return count;
  }
  return npos;
}

}  // namespace viewer

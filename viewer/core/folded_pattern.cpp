#include "viewer/core/folded_pattern.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/system/ascii_case.h"
#include "platform/system/processor_features.h"

namespace viewer {
namespace {

// The pattern's first and last byte, the two tested at every place before the rest.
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

constexpr std::size_t npos = FoldedPattern::npos;

// Bit i set: place at + i is a candidate, for 16 places (SSE2, part of every x86-64) or 64.
#if defined(__x86_64__)
unsigned hits16(const Ends& ends, const unsigned char* at) {
  const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto same = [](__m128i bytes, unsigned char fold, unsigned char value) {
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(static_cast<char>(fold))),
                          _mm_set1_epi8(static_cast<char>(value)));
  };
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_and_si128(same(load(at), ends.firstFold, ends.firstValue), same(load(at + ends.lastAt), ends.lastFold, ends.lastValue))));
}

__attribute__((target("avx2"))) std::uint64_t avx2Hits64(const Ends& ends, const unsigned char* at) {
  // Written out, not with lambdas: a lambda would not take the function's target.
  const __m256i firstFold = _mm256_set1_epi8(static_cast<char>(ends.firstFold));
  const __m256i firstValue = _mm256_set1_epi8(static_cast<char>(ends.firstValue));
  const __m256i lastFold = _mm256_set1_epi8(static_cast<char>(ends.lastFold));
  const __m256i lastValue = _mm256_set1_epi8(static_cast<char>(ends.lastValue));
  std::uint64_t bits = 0;
  for (int half = 0; half < 2; ++half) {
    const unsigned char* p = at + 32 * half;
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + ends.lastAt));
    const __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(first, firstFold), firstValue),
                                         _mm256_cmpeq_epi8(_mm256_or_si256(last, lastFold), lastValue));
    bits |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(hit))} << (32 * half);
  }
  return bits;
}
#else
unsigned hits16(const Ends& ends, const unsigned char* at) {
  unsigned bits = 0;
  for (unsigned i = 0; i < 16; ++i) bits |= unsigned{ends.candidate(at + i)} << i;
  return bits;
}
#endif

std::uint64_t hits64By16(const Ends& ends, const unsigned char* at) {
  std::uint64_t bits = 0;
  for (int quarter = 0; quarter < 4; ++quarter) bits |= std::uint64_t{hits16(ends, at + 16 * quarter)} << (16 * quarter);
  return bits;
}

// Where a scan of 64 places at a time stops: forward, the first block from at (stepping by 64)
// with a candidate, or the first that would reach past last; backward, the number of places left
// (first .. first + count - 1) once the block before them has a candidate or fewer than 64 are
// left; and the test of one block. Each is written for one processor, so that the test of a block
// is inlined in the loops.
struct BlockSkip {
  std::uint64_t (*hits)(const Ends&, const unsigned char* at);
  std::size_t (*forward)(const Ends&, const unsigned char* text, std::size_t at, std::size_t last);
  std::size_t (*backward)(const Ends&, const unsigned char* text, std::size_t first, std::size_t count);
};

std::size_t forwardBy16(const Ends& ends, const unsigned char* text, std::size_t at, std::size_t last) {
  while (at + 63 <= last && hits64By16(ends, text + at) == 0) at += 64;
  return at;
}
std::size_t backwardBy16(const Ends& ends, const unsigned char* text, std::size_t first, std::size_t count) {
  while (count >= 64 && hits64By16(ends, text + first + count - 64) == 0) count -= 64;
  return count;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t avx2Forward(const Ends& ends, const unsigned char* text, std::size_t at,
                                                        std::size_t last) {
  while (at + 63 <= last && avx2Hits64(ends, text + at) == 0) at += 64;
  return at;
}
__attribute__((target("avx2"))) std::size_t avx2Backward(const Ends& ends, const unsigned char* text,
                                                         std::size_t first, std::size_t count) {
  while (count >= 64 && avx2Hits64(ends, text + first + count - 64) == 0) count -= 64;
  return count;
}
#endif

// The widest candidate scan this processor has, chosen once.
const BlockSkip& blockSkip() {
#if defined(__x86_64__)
  static const BlockSkip chosen = platform::processorHasAvx2()
                                      ? BlockSkip{avx2Hits64, avx2Forward, avx2Backward}
                                      : BlockSkip{hits64By16, forwardBy16, backwardBy16};
#else
  static const BlockSkip chosen{hits64By16, forwardBy16, backwardBy16};
#endif
  return chosen;
}

int lowestBit(std::uint64_t bits) { return __builtin_ctzll(bits); }
int highestBit(std::uint64_t bits) { return 63 - __builtin_clzll(bits); }

// The first candidate among places first .. last, or npos: 64 places at a time, then the last 64
// again (the places tested before masked off); where fewer than 64 places are given, 16 at a time
// and the last 16 again; one by one only where fewer than 16 are given at all.
std::size_t nextCandidate(const Ends& ends, const unsigned char* text, std::size_t first, std::size_t last) {
  const BlockSkip& skip = blockSkip();
  std::size_t at = skip.forward(ends, text, first, last);
  if (at + 63 <= last) return at + static_cast<std::size_t>(lowestBit(skip.hits(ends, text + at)));
  if (at > last) return npos;
  if (last + 1 - first >= 64) {
    // The last 64 places again, those tested before shifted out (at - base is 1 to 63).
    const std::size_t base = last - 63;
    const std::uint64_t bits = skip.hits(ends, text + base) >> (at - base) << (at - base);
    return bits != 0 ? base + static_cast<std::size_t>(lowestBit(bits)) : npos;
  }
  for (; at + 15 <= last; at += 16) {
    if (const unsigned bits = hits16(ends, text + at); bits != 0) return at + static_cast<std::size_t>(lowestBit(bits));
  }
  if (at > last) return npos;
  if (last + 1 - first >= 16) {
    const std::size_t base = last - 15;
    const unsigned bits = hits16(ends, text + base) >> (at - base) << (at - base);
    return bits != 0 ? base + static_cast<std::size_t>(lowestBit(bits)) : npos;
  }
  for (; at <= last; ++at) {
    if (ends.candidate(text + at)) return at;
  }
  return npos;
}

// The last candidate among places first .. last, or npos, in the same steps from the end.
std::size_t previousCandidate(const Ends& ends, const unsigned char* text, std::size_t first, std::size_t last) {
  const std::size_t places = last + 1 - first;
  // Places first .. first + count - 1 are left.
  const BlockSkip& skip = blockSkip();
  std::size_t count = skip.backward(ends, text, first, places);
  if (count >= 64) {
    const std::size_t base = first + count - 64;
    return base + static_cast<std::size_t>(highestBit(skip.hits(ends, text + base)));
  }
  if (count == 0) return npos;
  if (places >= 64) {
    // The first 64 places again, those tested before masked off (count is 1 to 63).
    const std::uint64_t bits = skip.hits(ends, text + first) & ((std::uint64_t{1} << count) - 1);
    return bits != 0 ? first + static_cast<std::size_t>(highestBit(bits)) : npos;
  }
  for (; count >= 16; count -= 16) {
    const std::size_t base = first + count - 16;
    if (const unsigned bits = hits16(ends, text + base); bits != 0) return base + static_cast<std::size_t>(highestBit(bits));
  }
  if (count == 0) return npos;
  if (places >= 16) {
    const unsigned bits = hits16(ends, text + first) & ((1u << count) - 1);
    return bits != 0 ? first + static_cast<std::size_t>(highestBit(bits)) : npos;
  }
  while (count-- > 0) {
    if (ends.candidate(text + first + count)) return first + count;
  }
  return npos;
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
  const std::size_t last = size - values_.size();  // the last start that fits
  for (std::size_t at = from; at <= last; ++at) {
    at = nextCandidate(ends, text, at, last);
    if (at == npos) return npos;
    if (matchesAt(text + at)) return at;
  }
  return npos;
}

std::size_t FoldedPattern::findLast(const unsigned char* text, std::size_t end) const {
  if (values_.empty() || end < values_.size()) return npos;
  const Ends ends = endsOf(folds_, values_);
  // The starts still to test are 0 .. remaining - 1.
  for (std::size_t remaining = end - values_.size() + 1; remaining > 0;) {
    const std::size_t at = previousCandidate(ends, text, 0, remaining - 1);
    if (at == npos) return npos;
    if (matchesAt(text + at)) return at;
    remaining = at;
  }
  return npos;
}

}  // namespace viewer

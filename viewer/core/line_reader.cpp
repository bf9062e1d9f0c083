#include "viewer/core/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <string.h>  // memrchr

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/system/processor_features.h"

namespace viewer {
namespace {

constexpr char Tab = 0x09;
constexpr char LineFeed = 0x0A;
constexpr char CarriageReturn = 0x0D;
constexpr char CtrlZ = 0x1A;

// The whole-file reader's blocks when it does not know the size of its source.
constexpr std::size_t ChunkSize = std::size_t{1} << 21;
// The most it reads at a time: the lines are cut from each piece while it is still in the cache.
constexpr std::size_t ReadPiece = std::size_t{1} << 20;

// Index of the first byte below 20h among the first limit bytes, or limit. May read up to 15
// bytes past limit.
inline std::size_t findControl(const char* data, std::size_t limit) {
#if defined(__SSE2__)
  const __m128i highestControl = _mm_set1_epi8(0x1F);
  for (std::size_t i = 0; i < limit; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, highestControl), highestControl)));
    if (mask != 0) return std::min(limit, i + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
  return limit;
#else
  std::size_t i = 0;
  while (i < limit && static_cast<unsigned char>(data[i]) >= 0x20) ++i;
  return i;
#endif
}

// Index of the first tab, CR, LF or Ctrl-Z among the first limit bytes, or limit. May read up to
// 15 bytes past limit. All four are below 20h, so one comparison finds the sixteen bytes that hold
// no control byte, as most do; only the others are compared with each of the four, sixteen at a
// time too, since a text of NULs or escapes holds control bytes everywhere.
inline std::size_t findSpecial(const char* data, std::size_t limit) {
#if defined(__SSE2__)
  const __m128i highestControl = _mm_set1_epi8(0x1F);
  for (std::size_t i = 0; i < limit; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, highestControl), highestControl);
    if (_mm_movemask_epi8(control) == 0) continue;
    const __m128i tabOrLineFeed = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Tab)),
                                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8(LineFeed)));
    const __m128i returnOrEnd = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(CarriageReturn)),
                                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8(CtrlZ)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(tabOrLineFeed, returnOrEnd)));
    if (mask != 0) return std::min(limit, i + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
  return limit;
#else
  const auto isSpecial = [](char c) { return c == Tab || c == LineFeed || c == CarriageReturn || c == CtrlZ; };
  std::size_t i = 0;
  while (i < limit && !isSpecial(data[i])) ++i;
  return i;
#endif
}

// A line end at input[i] (known to be CR or LF): the line ends there with its kept bytes.
inline LineCut endLine(const char* input, const char* end, std::size_t i, int count, bool expanded,
                       char* expansion) {
  LineCut cut{false, i + 1, count, count + 1, expanded};
  if (input[i] == CarriageReturn && input + i + 1 < end && input[i + 1] == LineFeed) {
    cut.consumed = i + 2;
    cut.stored = count + 2;
  }
  if (expanded) std::memcpy(expansion + count, input + i, static_cast<std::size_t>(cut.stored - count));
  return cut;
}

// Most lines of a document are plain: at most 80 columns without a tab or another control byte,
// ended by LF or CR LF. Such a line is its bytes as they stand; its stored count, or 0 for any
// other line, which the full rules then cut.
inline int plainLineAt(const char* input, std::size_t available) {
  if (available < LineLookahead) return 0;
  const std::size_t end = findControl(input, WrapWidth + 1);
  if (end > static_cast<std::size_t>(WrapWidth)) return 0;
  if (input[end] == LineFeed) return static_cast<int>(end) + 1;
  if (input[end] == CarriageReturn && input[end + 1] == LineFeed) return static_cast<int>(end) + 2;
  return 0;
}

// The masks that cutting plain lines works from, for one kind of processor. control: bit i set when
// data[i] is a control byte (below 20h), for the 64 bytes at data. lastSpace: the index of the last
// space among the WrapWidth bytes at data, or -1.
static_assert(WrapWidth == 80, "a line's masks cover 64 + 16 bytes");

inline int highestBit(std::uint64_t bits) { return 63 - __builtin_clzll(bits); }

#if defined(__SSE2__)
struct Masks16 {
  static unsigned control16(const char* at) {
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, highestControl), highestControl)));
  }
  static unsigned spaces16(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
  }
  static std::uint64_t control(const char* data) {
    std::uint64_t bits = 0;
    for (int quarter = 0; quarter < 4; ++quarter) bits |= std::uint64_t{control16(data + 16 * quarter)} << (16 * quarter);
    return bits;
  }
  static int lastSpace(const char* data) {
    if (const unsigned last = spaces16(data + 64); last != 0) return 64 + highestBit(last);
    std::uint64_t bits = 0;
    for (int quarter = 0; quarter < 4; ++quarter) bits |= std::uint64_t{spaces16(data + 16 * quarter)} << (16 * quarter);
    return bits != 0 ? highestBit(bits) : -1;
  }
};
#else
struct Masks16 {  // no vectors: byte by byte
  static std::uint64_t control(const char* data) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t{static_cast<unsigned char>(data[i]) < 0x20} << i;
    return bits;
  }
  static int lastSpace(const char* data) {
    int i = WrapWidth - 1;
    while (i >= 0 && data[i] != ' ') --i;
    return i;
  }
};
#endif

#if defined(__x86_64__)
// Written out, not with lambdas: a lambda would not take the function's target.
struct Masks32 {
  __attribute__((target("avx2"))) static std::uint64_t control(const char* data) {
    const __m256i highestControl = _mm256_set1_epi8(0x1F);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
    const auto lowBits = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(low, highestControl), highestControl)));
    const auto highBits = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(high, highestControl), highestControl)));
    return std::uint64_t{highBits} << 32 | lowBits;
  }
  __attribute__((target("avx2"))) static int lastSpace(const char* data) {
    const __m256i space = _mm256_set1_epi8(' ');
    // Bytes 48 to 79, then 16 to 47, then 0 to 15 (the low half of 0 to 31).
    const auto tail = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 48)), space)));
    if (tail != 0) return 48 + highestBit(tail);
    const auto middle = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 16)), space)));
    if (middle != 0) return 16 + highestBit(middle);
    const auto head = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)), space))) & 0xFFFFu;
    return head != 0 ? highestBit(head) : -1;
  }
};
#endif

// How far past a line's start the cutting of plain lines may read.
constexpr std::size_t PlainReach = WrapWidth + 64;

// Cuts, from at on, the lines that need none of the full rules: at most 80 columns without a
// control byte, ended by LF or CR LF, or more than 80 such columns, wrapped after their last space.
// They are most of a document, and finding their ends through a mask of 64 bytes at a time spares
// a scan, and a mispredicted branch, a line. Stops at the first other line, or once a line would
// start at or after stop; every byte up to stop + PlainReach may be read. Returns where it stopped.
template <class Masks, class Lines>
[[gnu::always_inline]] inline const char* plainLinesWith(const char* at, const char* stop, Lines& lines) {
  const char* base = at;
  std::uint64_t mask = Masks::control(base);
  while (at < stop) {
    if (at < base || at - base >= 64) {
      base = at;
      mask = Masks::control(base);
    }
    // The first control byte in the line's first WrapWidth + 1 bytes, if any.
    const char* control = nullptr;
    if (const std::uint64_t ahead = mask >> (at - base); ahead != 0) {
      control = at + __builtin_ctzll(ahead);
    } else {
      while (base + 64 - at <= static_cast<std::ptrdiff_t>(WrapWidth)) {
        base += 64;
        mask = Masks::control(base);
        if (mask != 0) {
          control = base + __builtin_ctzll(mask);
          break;
        }
      }
    }
    if (control != nullptr && control - at <= WrapWidth) {
      const int length = static_cast<int>(control - at);
      if (*control == LineFeed) {
        lines.appendSlice(at, length + 1);
        at += length + 1;
      } else if (*control == CarriageReturn && control[1] == LineFeed) {
        lines.appendSlice(at, length + 2);
        at += length + 2;
      } else {
        break;
      }
      continue;
    }
    // Full, with no line end after it: broken after its last space, the word after it starting the
    // next line, or at the width when it has no space.
    const int space = Masks::lastSpace(at);
    const int stored = space >= 0 ? space + 1 : WrapWidth;
    lines.appendSlice(at, stored);
    at += stored;
  }
  return at;
}

template <class Lines>
const char* plainLinesBy16(const char* at, const char* stop, Lines& lines) {
  return plainLinesWith<Masks16>(at, stop, lines);
}

#if defined(__x86_64__)
template <class Lines>
__attribute__((target("avx2"))) const char* plainLinesBy32(const char* at, const char* stop, Lines& lines) {
  return plainLinesWith<Masks32>(at, stop, lines);
}
#endif

// With AVX2 where the processor has it.
template <class Lines>
const char* appendPlainLines(const char* at, const char* stop, Lines& lines) {
#if defined(__x86_64__)
  static const bool avx2 = platform::processorHasAvx2();
  if (avx2) return plainLinesBy32(at, stop, lines);
#endif
  return plainLinesBy16(at, stop, lines);
}

}  // namespace

LineCut cutDisplayLine(const char* input, const char* end, int width, char* expansion) {
  int count = 0;
  std::size_t i = 0;
  bool expanded = false;
  const std::size_t available = static_cast<std::size_t>(end - input);

  while (count < width) {
    const std::size_t room = std::min(static_cast<std::size_t>(width - count), available - i);
    const std::size_t plain = findSpecial(input + i, room);
    if (expanded) std::memcpy(expansion + count, input + i, plain);
    count += static_cast<int>(plain);
    i += plain;
    if (count == width) break;  // the line is full
    if (i == available) {       // the end of the input
      if (count == 0) return {true, i, 0, 0, false};
      return {false, i, count, count, expanded};
    }

    const char c = input[i];
    if (c == CarriageReturn || c == LineFeed) return endLine(input, end, i, count, expanded, expansion);
    ++i;
    if (c == CtrlZ) {
      if (count == 0) return {true, i, 0, 0, false};
      return {false, i, count, count, expanded};
    }
    // A tab: from here on the line's text differs from its bytes.
    if (!expanded) {
      std::memcpy(expansion, input, static_cast<std::size_t>(count));
      expanded = true;
    }
    const int spaces = std::min(TabWidth - count % TabWidth, width - count);
    std::memset(expansion + count, ' ', static_cast<std::size_t>(spaces));
    count += spaces;
  }

  // Full: its own line end may follow at once; otherwise the last word moves on to the next line,
  // after the last space, unless there is no space to break at.
  if (i < available && (input[i] == CarriageReturn || input[i] == LineFeed)) {
    return endLine(input, end, i, count, expanded, expansion);
  }
  const char* text = expanded ? expansion : input;
  if (text[count - 1] != ' ') {
    // Searched a vector at a time: a text with few spaces (a long word, a file of NULs, an encoded
    // blob) would otherwise cost a step a byte for every line it fills.
    if (const void* space = ::memrchr(text, ' ', static_cast<std::size_t>(count - 1))) {
      const int p = static_cast<int>(static_cast<const char*>(space) - text);
      // The characters after the space are the last input bytes read: no tab follows the last
      // space, so they stand in the input as they do in the line.
      const int carried = count - p - 1;
      return {false, i - static_cast<std::size_t>(carried), p + 1, p + 1, expanded};
    }
  }
  return {false, i, count, count, expanded};
}

namespace {

// Cuts the next display line from input (a slice of the store's latest source) and adds it to
// lines, a LineStore or a LineRun. Returns the input bytes used up, or 0 at the end of the text.
template <class Lines>
std::size_t appendNextLine(const char* input, const char* end, Lines& lines, char* expansion) {
  if (const int stored = plainLineAt(input, static_cast<std::size_t>(end - input)); stored > 0) {
    lines.appendSlice(input, stored);
    return static_cast<std::size_t>(stored);
  }
  const LineCut cut = cutDisplayLine(input, end, WrapWidth, expansion);
  if (cut.endOfText) return 0;
  if (cut.expanded) {
    lines.append(std::string_view(expansion, static_cast<std::size_t>(cut.stored)));
  } else {
    lines.appendSlice(input, cut.stored);
  }
  return cut.consumed;
}

}  // namespace

CutProgress cutTextLines(const char* begin, const char* end, bool more, LineRun& run) {
  char expansion[MaxStoredBytes];
  // Bytes still to come could change the last lines, and a vector scan may read past the bytes
  // that are there: with more to come, only lines with all that after them are cut.
  const std::size_t margin = more ? LineLookahead + BlockSlack : 1;
  const char* at = begin;
  const std::size_t plainMargin = std::max(margin, PlainReach);
  while (static_cast<std::size_t>(end - at) >= margin) {
    if (static_cast<std::size_t>(end - at) > plainMargin) {
      const char* plainEnd = appendPlainLines(at, end - plainMargin, run);
      if (plainEnd != at) {
        at = plainEnd;
        continue;
      }
    }
    const std::size_t used = appendNextLine(at, end, run, expansion);
    if (used == 0) return {at, true};
    at += used;
  }
  return {at, false};
}

namespace {

// The encoding of a file whose text a Ctrl-Z ended before its last byte, all of it ASCII, which
// reads the same either way: the bytes after it decide, as they do when the file is read in pieces
// side by side, so that the encoding never depends on how much was read ahead. A read error there
// is no failure of the text; what was read until then decides.
TextEncoding verdictOfRest(const ByteSource& source, Utf8Detector& detector) {
  std::array<char, 1 << 16> buffer;
  while (detector.verdict() != Utf8Detector::Verdict::NotUtf8) {
    const std::ptrdiff_t n = source(std::span<char>(buffer));
    if (n <= 0) break;
    detector.feed(buffer.data(), static_cast<std::size_t>(n));
  }
  detector.finish();
  return detector.verdict() == Utf8Detector::Verdict::Utf8SoFar ? TextEncoding::Utf8 : TextEncoding::Cp437;
}

}  // namespace

bool readTextLines(const ByteSource& source, LineStore& lines, std::size_t sizeHint, TextEncoding* encoding) {
  char expansion[MaxStoredBytes];
  // A source of known size goes into one block: no line is ever copied from one block to the next.
  std::size_t capacity = sizeHint > 0 ? sizeHint + 2 * LineLookahead : 4096;
  char* block = lines.beginSourceBlock(capacity);
  // A line is seldom shorter than 16 bytes on average; growing the table by copying it costs more
  // than reserving address space that is never touched.
  lines.reserve(sizeHint / 16 + 64, true);
  std::size_t start = 0;
  std::size_t filled = 0;
  bool atEnd = false;
  bool failed = false;
  // Each piece is checked for UTF-8 as it arrives. Lines of ASCII read the same either way and are
  // cut at once; from the first other byte on, lines wait until the text is known to be UTF-8 all
  // through (then converted where it lies) or a byte shows that it is not (then cut as it stands).
  Utf8Detector detector;
  TextEncoding found = TextEncoding::Cp437;
  const auto holding = [&detector, &atEnd] {
    return !atEnd && detector.verdict() == Utf8Detector::Verdict::Utf8SoFar;
  };

  for (;;) {
    if ((filled - start < LineLookahead || holding()) && !atEnd) {
      if (capacity - filled < LineLookahead) {
        // Too little room for the next line: it starts a new block, taking the bytes read so far
        // (all of them that wait, with room for as many again).
        capacity = std::max(ChunkSize, 2 * (filled - start) + LineLookahead);
        char* next = lines.beginSourceBlock(capacity);
        std::memcpy(next, block + start, filled - start);
        filled -= start;
        start = 0;
        block = next;
      }
      const std::ptrdiff_t n = source(std::span<char>(block + filled, std::min(capacity - filled, ReadPiece)));
      if (n <= 0) {
        atEnd = true;
        failed = n < 0;
        detector.finish();
        if (detector.verdict() == Utf8Detector::Verdict::Utf8SoFar) {
          filled = start + convertUtf8ToCp437(block + start, filled - start);
          found = TextEncoding::Utf8;
        }
      } else {
        detector.feed(block + filled, static_cast<std::size_t>(n));
        filled += static_cast<std::size_t>(n);
      }
      continue;
    }
    if (filled - start > PlainReach) {
      const char* plainEnd = appendPlainLines(block + start, block + filled - PlainReach, lines);
      if (plainEnd != block + start) {
        start = static_cast<std::size_t>(plainEnd - block);
        continue;
      }
    }
    const std::size_t used = appendNextLine(block + start, block + filled, lines, expansion);
    if (used == 0) break;
    start += used;
  }
  if (!atEnd && detector.verdict() == Utf8Detector::Verdict::Ascii) found = verdictOfRest(source, detector);
  if (encoding) *encoding = found;
  return !failed;
}

LineReader::LineReader(ByteSource source, int width, std::size_t chunk)
    : source_(std::move(source)), width_(std::clamp(width, 1, WrapWidth)), chunk_(std::max<std::size_t>(chunk, 1)),
      buffer_(chunk_ + LineLookahead + BlockSlack) {}

// Makes at least LineLookahead bytes available unless the source has ended.
bool LineReader::refill() {
  if (end_ - position_ >= LineLookahead || atEnd_) return position_ < end_;
  std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
  end_ -= position_;
  position_ = 0;
  while (end_ < LineLookahead && !atEnd_) {
    const std::ptrdiff_t n = source_(std::span<char>(buffer_.data() + end_, chunk_ + LineLookahead - end_));
    if (n <= 0) {
      atEnd_ = true;
      failed_ = n < 0;
    } else {
      end_ += static_cast<std::size_t>(n);
    }
  }
  return position_ < end_;
}

bool LineReader::next(std::string_view& line) {
  if (!refill()) return false;
  const LineCut cut = cutDisplayLine(buffer_.data() + position_, buffer_.data() + end_, width_, expansion_.data());
  const char* text = cut.expanded ? expansion_.data() : buffer_.data() + position_;
  position_ += cut.consumed;
  if (cut.endOfText) return false;
  line = std::string_view(text, static_cast<std::size_t>(cut.stored));
  return true;
}

}  // namespace viewer

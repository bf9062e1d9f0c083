#include "viewer/core/line_reader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace viewer {
namespace {

constexpr char Tab = 0x09;
constexpr char LineFeed = 0x0A;
constexpr char CarriageReturn = 0x0D;
constexpr char CtrlZ = 0x1A;

constexpr std::size_t ChunkSize = std::size_t{1} << 20;
// A line of the full width, the byte after it and the LF after a CR must all be in the buffer.
constexpr std::size_t Lookahead = WrapWidth + 2;
// The vector scan may look up to 15 bytes past the data it uses.
constexpr std::size_t ScanSlack = 16;

[[maybe_unused]] bool isSpecial(char c) { return c == Tab || c == LineFeed || c == CarriageReturn || c == CtrlZ; }

// Index of the first tab, CR, LF or Ctrl-Z among the first limit bytes, or limit.
std::size_t findSpecial(const char* data, std::size_t limit) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8(Tab), lf = _mm_set1_epi8(LineFeed);
  const __m128i cr = _mm_set1_epi8(CarriageReturn), eof = _mm_set1_epi8(CtrlZ);
  for (; i < limit; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, lf)),
                                     _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, eof)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) return std::min(limit, i + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
  return limit;
#else
  while (i < limit && !isSpecial(data[i])) ++i;
  return i;
#endif
}

}  // namespace

LineReader::LineReader(Source source, int width)
    : source_(std::move(source)), width_(std::clamp(width, 1, WrapWidth)),
      buffer_(ChunkSize + Lookahead + ScanSlack) {}

// Makes at least Lookahead bytes available unless the source has ended. False when none are left.
bool LineReader::refill() {
  if (end_ - position_ >= Lookahead || atEnd_) return position_ < end_;
  std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
  end_ -= position_;
  position_ = 0;
  while (end_ < Lookahead && !atEnd_) {
    const std::ptrdiff_t n = source_(std::span<char>(buffer_.data() + end_, ChunkSize + Lookahead - end_));
    if (n <= 0) {
      atEnd_ = true;
      failed_ = n < 0;
    } else {
      end_ += static_cast<std::size_t>(n);
    }
  }
  return position_ < end_;
}

bool LineReader::next(char* out, int& length, int& stored) {
  int count = carried_;
  std::memcpy(out, carry_.data(), static_cast<std::size_t>(carried_));
  carried_ = 0;

  while (count < width_) {
    if (!refill()) {
      if (count == 0) return false;
      length = stored = count;
      return true;
    }
    const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(width_ - count), end_ - position_);
    const std::size_t plain = findSpecial(buffer_.data() + position_, room);
    std::memcpy(out + count, buffer_.data() + position_, plain);
    count += static_cast<int>(plain);
    position_ += plain;
    if (plain == room) continue;

    const char c = buffer_[position_++];
    switch (c) {
      case CtrlZ:
        if (count == 0) return false;
        length = stored = count;
        return true;
      case Tab: {
        const int spaces = std::min(TabWidth - count % TabWidth, width_ - count);
        std::memset(out + count, ' ', static_cast<std::size_t>(spaces));
        count += spaces;
        break;
      }
      case CarriageReturn:
        length = count;
        out[count] = CarriageReturn;
        stored = count + 1;
        if (position_ < end_ && buffer_[position_] == LineFeed) {
          out[count + 1] = LineFeed;
          stored = count + 2;
          ++position_;
        }
        return true;
      default:  // LineFeed
        length = count;
        out[count] = LineFeed;
        stored = count + 1;
        return true;
    }
  }

  length = stored = finishFull(out, count);
  if (position_ < end_ && (buffer_[position_] == CarriageReturn || buffer_[position_] == LineFeed)) {
    out[length] = buffer_[position_++];
    stored = length + 1;
    if (out[length] == CarriageReturn && position_ < end_ && buffer_[position_] == LineFeed) {
      out[length + 1] = LineFeed;
      stored = length + 2;
      ++position_;
    }
  }
  return true;
}

// The line is full. Its own line end may follow at once; otherwise the last word moves on to the
// next line, after the last space, unless there is no space to break at. Returns the kept count.
int LineReader::finishFull(char* out, int count) {
  refill();
  if (position_ < end_ && (buffer_[position_] == CarriageReturn || buffer_[position_] == LineFeed)) {
    return count;
  }
  if (out[count - 1] == ' ') return count;
  for (int p = count - 2; p >= 0; --p) {
    if (out[p] == ' ') {
      carried_ = count - p - 1;
      std::memcpy(carry_.data(), out + p + 1, static_cast<std::size_t>(carried_));
      return p + 1;
    }
  }
  return count;
}

}  // namespace viewer

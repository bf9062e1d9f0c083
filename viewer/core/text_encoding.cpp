#include "viewer/core/text_encoding.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/terminal/transliteration.h"

namespace viewer {
namespace {

constexpr std::uint64_t HighBits = 0x8080808080808080u;

// Index of the first byte at or after at that is not ASCII, or size. Sixty-four bytes at a time
// where the processor has vectors, then sixteen: in an English text nearly every byte is ASCII.
std::size_t skipAscii(const unsigned char* data, std::size_t at, std::size_t size) {
#if defined(__SSE2__)
  for (; at + 64 <= size; at += 64) {
    const auto* block = reinterpret_cast<const __m128i*>(data + at);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                     _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
#endif
  for (; at + 16 <= size; at += 16) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, data + at, 8);
    std::memcpy(&b, data + at + 8, 8);
    if (((a | b) & HighBits) != 0) break;
  }
  while (at < size && data[at] < 0x80) ++at;
  return at;
}

// How many bytes the character led by byte takes; 0 for a byte that cannot lead one.
std::size_t sequenceSize(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

Utf8Character decodeUtf8(const unsigned char* data, std::size_t available) {
  if (available == 0) return {};
  const unsigned char lead = data[0];
  const std::size_t size = sequenceSize(lead);
  if (size == 0 || available < size) return {};
  if (size == 1) return {lead, 1};
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (data[1] < low || data[1] > high) return {};
  char32_t code = lead & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) {
    if ((data[k] & 0xC0) != 0x80) return {};
    code = code << 6 | (data[k] & 0x3F);
  }
  return {code, static_cast<int>(size)};
}

void Utf8Detector::feed(const char* data, std::size_t size) {
  if (verdict_ == Verdict::NotUtf8) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::size_t at = 0;
  if (pendingSize_ > 0) {
    // The rest of a character cut off at the end of the previous piece.
    const std::size_t needed = sequenceSize(pending_[0]);
    while (pendingSize_ < needed && at < size) pending_[pendingSize_++] = bytes[at++];
    if (pendingSize_ < needed) return;
    pendingSize_ = 0;
    if (decodeUtf8(pending_, needed).size == 0) {
      verdict_ = Verdict::NotUtf8;
      return;
    }
  }
  while (verdict_ != Verdict::NotUtf8) {
    at = skipAscii(bytes, at, size);
    if (at == size) return;
    takeCharacter(bytes, size, at);
  }
}

void Utf8Detector::takeCharacter(const unsigned char* data, std::size_t size, std::size_t& at) {
  verdict_ = Verdict::Utf8SoFar;
  const std::size_t needed = sequenceSize(data[at]);
  if (needed == 0) {
    verdict_ = Verdict::NotUtf8;
  } else if (size - at < needed) {
    pendingSize_ = size - at;
    std::memcpy(pending_, data + at, pendingSize_);
    at = size;
  } else if (decodeUtf8(data + at, needed).size == 0) {
    verdict_ = Verdict::NotUtf8;
  } else {
    at += needed;
  }
}

void Utf8Detector::finish() {
  if (pendingSize_ > 0) verdict_ = Verdict::NotUtf8;
  pendingSize_ = 0;
}

std::size_t convertUtf8ToCp437(char* text, std::size_t size) {
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  std::size_t out = 0;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t ascii = skipAscii(bytes, at, size) - at;
    if (out != at) std::memmove(text + out, text + at, ascii);
    out += ascii;
    at += ascii;
    if (at == size) break;
    const Utf8Character c = decodeUtf8(bytes + at, size - at);
    if (c.size == 0) {  // not UTF-8 after all: the byte stays as it is
      text[out++] = text[at++];
      continue;
    }
    const std::string_view shown = platform::cp437ForUnicode(c.code);
    if (!shown.empty()) std::memcpy(text + out, shown.data(), shown.size());
    out += shown.size();
    at += static_cast<std::size_t>(c.size);
  }
  return out;
}

}  // namespace viewer

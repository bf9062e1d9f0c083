#include "tools/glossary_source.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/system/ascii_case.h"
#include "viewer/glossary/index_format.h"

namespace tools {
namespace {

namespace format = viewer::glossary;

constexpr char CtrlZ = 0x1A;
constexpr int ReaderWidth = 80;
constexpr int TabWidth = 8;
// Enough of a headword line to find its key in.
constexpr std::size_t HeadwordBytes = 256;

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The bytes that end or widen a line, or end the text.
bool isLineByte(char c) { return c == '\n' || c == '\r' || c == '\t' || c == CtrlZ; }

// Where the next line byte stands in the bytes of one feed. Each kind is looked for again only once
// the reading has passed its last place, so that the bytes are searched once for each kind, not
// once at every line.
class LineBytes {
 public:
  explicit LineBytes(const char* end) : end_(end) {}

  // The first line byte at or after at, else the end.
  const char* nextFrom(const char* at) {
    const char* nearest = end_;
    for (Kind& kind : kinds_) {
      if (kind.next == nullptr || kind.next < at) {
        const void* found = std::memchr(at, kind.byte, static_cast<std::size_t>(end_ - at));
        kind.next = found != nullptr ? static_cast<const char*>(found) : end_;
      }
      nearest = std::min(nearest, kind.next);
    }
    return nearest;
  }

 private:
  struct Kind {
    char byte;
    // Its next place, the end when there is none; null before it has been looked for.
    const char* next = nullptr;
  };
  const char* end_;
  std::array<Kind, 4> kinds_ = {Kind{'\n'}, Kind{'\r'}, Kind{'\t'}, Kind{CtrlZ}};
};

}  // namespace

std::string keyOfHeadword(std::string_view line) {
  std::string_view key = line.substr(0, std::min({line.find('\t'), line.find(':'), line.find("  ")}));
  const auto trim = [&key] { key = key.substr(0, key.find_last_not_of(' ') + 1); };
  trim();
  if (key.size() > format::MaxKeyLength) {
    key = key.substr(0, format::MaxKeyLength);
    trim();
  }
  std::string upper(key);
  platform::makeAsciiUpper(upper);
  return upper;
}

void GlossarySource::feed(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  LineBytes lineBytes(end);
  while (at != end && !ended_) {
    // A byte that ends or widens a line is taken alone, and so is the first of a line.
    if (atLineStart_ || afterCarriageReturn_ || isLineByte(*at)) {
      byte(*at++);
      continue;
    }
    const char* const plainEnd = lineBytes.nextFrom(at);
    plainRun(std::string_view(at, static_cast<std::size_t>(plainEnd - at)));
    at = plainEnd;
  }
}

void GlossarySource::plainRun(std::string_view bytes) {
  offset_ += bytes.size();
  width_ += static_cast<int>(bytes.size());
  if (headwordLine_) headword_ += bytes.substr(0, HeadwordBytes - std::min(headword_.size(), HeadwordBytes));
}

void GlossarySource::byte(char c) {
  if (afterCarriageReturn_) {
    afterCarriageReturn_ = false;
    if (c == '\n') {
      ++offset_;
      return;
    }
  }
  if (atLineStart_) {
    if (c == CtrlZ) {
      ended_ = true;
      return;
    }
    atLineStart_ = false;
    lineStart_ = offset_;
    width_ = 0;
    headwordLine_ = !isWhiteSpace(c);
    headword_.clear();
    if (headwordLine_) inEntry_ = true;
  }
  ++offset_;
  switch (c) {
    case '\n':
      endLine();
      return;
    case '\r':
      endLine();
      afterCarriageReturn_ = true;
      return;
    case CtrlZ:
      // The reader ends its line here and goes on with the next byte.
      endLine();
      return;
    case '\t':
      width_ = (width_ / TabWidth + 1) * TabWidth;
      break;
    default:
      ++width_;
      break;
  }
  if (headwordLine_ && headword_.size() < HeadwordBytes) headword_ += c;
}

void GlossarySource::endLine() {
  if (headwordLine_) {
    SourceEntry entry{keyOfHeadword(headword_), lineStart_, lineNumber_};
    if (entry.key.empty()) {
      problems_.push_back({lineNumber_, "empty key: the headword before the tab, two spaces or colon is empty"});
    } else if (entry.key.find('\0') != std::string::npos) {
      problems_.push_back({lineNumber_, "the headword holds a NUL byte, which cannot stand in a key"});
    }
    if (lineStart_ >= format::UnreachableOffset) {
      problems_.push_back({lineNumber_, "the entry starts at byte " + std::to_string(lineStart_) +
                                            "; an index can only point below byte 2147483648 (2 GiB)"});
    }
    entries_.push_back(std::move(entry));
  }
  if (inEntry_ && width_ > ReaderWidth) {
    warnings_.push_back({lineNumber_, "line is " + std::to_string(width_) +
                                          " columns wide; the reader breaks it at 80, and the entry ends "
                                          "where the broken part begins"});
  }
  ++lineNumber_;
  atLineStart_ = true;
  headwordLine_ = false;
}

void GlossarySource::finish() {
  if (!atLineStart_ && !ended_) endLine();
}

}  // namespace tools

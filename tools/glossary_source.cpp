#include "tools/glossary_source.h"

#include <algorithm>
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

}  // namespace

std::string keyOfHeadword(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size()) {
    const char c = line[end];
    if (c == '\t' || c == ':' || (c == ' ' && end + 1 < line.size() && line[end + 1] == ' ')) break;
    ++end;
  }
  std::string key(line.substr(0, end));
  const auto trim = [&key] { key.erase(key.find_last_not_of(' ') + 1); };
  trim();
  if (key.size() > format::MaxKeyLength) {
    key.resize(format::MaxKeyLength);
    trim();
  }
  platform::makeAsciiUpper(key);
  return key;
}

void GlossarySource::feed(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end && !ended_) {
    const std::size_t plain = atLineStart_ || afterCarriageReturn_ ? 0 : plainBytes(at, static_cast<std::size_t>(end - at));
    if (plain > 0) {
      plainRun(std::string_view(at, plain));
      at += plain;
    } else {
      byte(*at++);
    }
  }
}

std::size_t GlossarySource::plainBytes(const char* bytes, std::size_t size) {
  // Looked for within a window, so that a text with few of one kind of byte is not searched to
  // its end again at every line.
  constexpr std::size_t Window = 256;
  std::size_t plain = std::min(size, Window);
  for (const char special : {'\n', '\r', '\t', CtrlZ}) {
    if (const void* found = std::memchr(bytes, special, plain)) plain = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
  }
  return plain;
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

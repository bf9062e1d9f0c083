#include "viewer/glossary/entry_document.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "viewer/core/line_reader.h"

namespace viewer::glossary {
namespace {

constexpr int NeighbourKeys = 4;
constexpr std::size_t TextChunk = 4096;

void appendKeyLine(LineStore& lines, std::string_view key) {
  std::array<char, KeyField + 2> line{};
  key.copy(line.data(), key.size());
  line[key.size()] = '\r';
  line[key.size() + 1] = '\n';
  lines.append({line.data(), key.size() + 2});
}

// The keys of the m records before (step -1) or after (step +1) the found one. The neighbours
// lie in the found record's page or the one next to it.
MessageId neighbourKeys(GlossaryIndex& index, int page, int position, int step, int m,
                        std::vector<std::string>& keys) {
  for (int k = 0; k < m; ++k) {
    position += step;
    if (position < 0 || position >= index.pageLength()) {
      page += step;
      if (const MessageId id = index.loadPage(page); id != Ok) return id;
      position = step < 0 ? index.pageLength() - 1 : 0;
      if (position < 0 || position >= index.pageLength()) return ReadError;
    }
    keys.emplace_back(index.key(position));
  }
  return Ok;
}

// The entry's lines: its first line, then every line that begins with white space.
MessageId appendEntryLines(GlossaryFile& text, std::uint32_t offset, LineStore& lines) {
  // An entry is short, so the text is read a little at a time from the entry's offset on.
  std::int64_t at = offset;
  LineReader reader(
      [&text, &at](std::span<char> buffer) {
        const std::ptrdiff_t n = text.readAt(buffer, at);
        if (n > 0) at += n;
        return n;
      },
      WrapWidth, TextChunk);
  std::string_view line;
  bool first = true;
  while (reader.next(line)) {
    if (!first && !continuesEntry(line.front())) break;
    lines.append(line);
    first = false;
  }
  if (reader.failed()) return ReadError;
  return first ? EmptyRecord : Ok;
}

}  // namespace

bool continuesEntry(char first) {
  return first == ' ' || first == '\t' || first == '\r' || first == '\n' || first == '\v' ||
         first == '\f';
}

MessageId buildEntryDocument(GlossaryIndex& index, std::string& word, LineStore& lines) {
  try {
    FoundKey found;
    if (const MessageId id = index.findKey(word, found); id != Ok) return id;
    const int page = index.pageNumber();
    const bool framed = index.pageSize() >= NeighbourKeys;
    const int before = !framed ? 0 : page == 0 ? std::min(NeighbourKeys, found.indexInPage) : NeighbourKeys;
    const int after = !framed ? 0
                              : static_cast<int>(std::clamp<std::int64_t>(
                                    std::int64_t{index.recordCount()} - 1 - found.recordNumber, 0,
                                    NeighbourKeys));

    std::vector<std::string> keys;
    if (const MessageId id = neighbourKeys(index, page, found.indexInPage, -1, before, keys); id != Ok) {
      return id;
    }
    std::reverse(keys.begin(), keys.end());
    for (const std::string& key : keys) appendKeyLine(lines, key);
    if (before > 0) appendKeyLine(lines, {});

    if (const MessageId id = appendEntryLines(index.textFile(), found.textOffset, lines); id != Ok) {
      return id;
    }

    // The keys before may have replaced the page.
    if (const MessageId id = index.loadPage(page); id != Ok) return id;
    keys.clear();
    if (const MessageId id = neighbourKeys(index, page, found.indexInPage, +1, after, keys); id != Ok) {
      return id;
    }
    if (after > 0) appendKeyLine(lines, {});
    for (const std::string& key : keys) appendKeyLine(lines, key);
    return Ok;
  } catch (const std::bad_alloc&) {
    return NotEnoughMemory;
  }
}

}  // namespace viewer::glossary

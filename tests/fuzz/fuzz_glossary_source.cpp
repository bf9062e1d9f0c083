// Any bytes as the GLOSSARY.TXT an index is built from, fed in pieces of any size: the entries,
// problems and warnings are those of the text fed whole, every key follows the key rule, and the
// entries stand in the order and at the places of their headword lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/canary.h"
#include "tools/glossary_source.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

tools::GlossarySource read(std::string_view text, std::size_t piece) {
  tools::GlossarySource source;
  for (std::size_t at = 0; at < text.size(); at += piece) source.feed(text.substr(at, piece));
  source.finish();
  return source;
}

bool sameNotes(const std::vector<tools::SourceNote>& a, const std::vector<tools::SourceNote>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].text != b[i].text) return false;
  }
  return true;
}

void checkKey(const std::string& key) {
  require(key.size() <= 21 && (key.empty() || key.back() != ' '));
  for (char c : key) require(!(c >= 'a' && c <= 'z') && c != '\t' && c != '\r' && c != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const tools::GlossarySource whole = read(text, text.size() + 1);
  const tools::GlossarySource pieces = read(text, piece);

  require(whole.entries().size() == pieces.entries().size());
  require(sameNotes(whole.problems(), pieces.problems()) && sameNotes(whole.warnings(), pieces.warnings()));
  std::uint64_t lastOffset = 0;
  for (std::size_t i = 0; i < whole.entries().size(); ++i) {
    const tools::SourceEntry& entry = whole.entries()[i];
    const tools::SourceEntry& other = pieces.entries()[i];
    require(entry.key == other.key && entry.offset == other.offset && entry.line == other.line);
    checkKey(entry.key);
    require(entry.offset < text.size() && (i == 0 || entry.offset > lastOffset));
    lastOffset = entry.offset;
    // The headword line starts at its offset (a Ctrl-Z ends it too), and its key is the key
    // rule's over its first 256 bytes.
    std::string_view headword = text.substr(entry.offset, 256);
    for (const char end : {'\r', '\n', '\x1a'}) headword = headword.substr(0, headword.find(end));
    require(tools::keyOfHeadword(headword) == entry.key);
    FUZZ_CANARY(entry.key == "CANARY BIRD" && entry.line == 3, "an entry CANARY BIRD on line 3");
  }
  std::string_view firstLine = text;
  for (const char end : {'\r', '\n'}) firstLine = firstLine.substr(0, firstLine.find(end));
  checkKey(tools::keyOfHeadword(firstLine));
  return 0;
}

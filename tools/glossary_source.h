// Reading a GLOSSARY.TXT as the index builder sees it. An entry is a line that begins with a
// character other than white space, with the lines after it that begin with white space (an empty
// line among them). Its key is its headword: the first line up to a tab, two spaces in a row, a
// colon or the line end, without spaces at its end, letters a to z made A to Z, at most 21 bytes.
// Lines end with CR LF, a lone CR or a lone LF; a Ctrl-Z at the start of a line ends the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct SourceEntry {
  std::string key;
  // Byte offset of the headword line in the text, and its line number from 1.
  std::uint64_t offset = 0;
  std::uint64_t line = 0;
};

struct SourceNote {
  std::uint64_t line = 0;
  std::string text;
};

// Fed the text in pieces of any size, it collects the entries, the problems that make an index
// impossible and the warnings an author should see.
class GlossarySource {
 public:
  // firstOffset: where the first byte fed stands in its file, for a text that is fed from the
  // middle of a file.
  explicit GlossarySource(std::uint64_t firstOffset = 0) : offset_(firstOffset) {}

  void feed(std::string_view bytes);
  // Ends the last line; call once after the last feed.
  void finish();

  const std::vector<SourceEntry>& entries() const { return entries_; }
  std::vector<SourceEntry>& entries() { return entries_; }
  const std::vector<SourceNote>& problems() const { return problems_; }
  const std::vector<SourceNote>& warnings() const { return warnings_; }

 private:
  void byte(char c);
  // Takes bytes in the middle of a line that stand for themselves (no line end, tab or Ctrl-Z) all
  // at once, as byte would one at a time.
  void plainRun(std::string_view bytes);
  void endLine();

  std::vector<SourceEntry> entries_;
  std::vector<SourceNote> problems_;
  std::vector<SourceNote> warnings_;

  std::uint64_t offset_ = 0;
  std::uint64_t lineNumber_ = 1;
  std::uint64_t lineStart_ = 0;
  bool atLineStart_ = true;
  bool afterCarriageReturn_ = false;
  bool ended_ = false;
  bool inEntry_ = false;
  // The current line: whether it starts an entry, its width so far, and its headword.
  bool headwordLine_ = false;
  int width_ = 0;
  std::string headword_;
};

// The key rule on its own: the key of a headword line's text (without its line end).
std::string keyOfHeadword(std::string_view line);

}  // namespace tools

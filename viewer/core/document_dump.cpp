/*
 * Opens a document and sends its display lines to a sink one at a time. Each line first becomes a
 * ShownLine: from the file's own bytes for UTF-8, from the image cells for a screen, from the
 * stored bytes otherwise. With links on, one LinkNumbers sees all the lines in order, so its
 * numbers run through the whole document and its list comes last.
 */
#include "viewer/core/document_dump.h"

#include <array>
#include <optional>
#include <vector>

#include "viewer/core/open_document.h"
#include "viewer/core/original_text.h"
#include "viewer/core/shown_line.h"

namespace viewer {
namespace {

// Blank cells at the end of a screen image's row are no part of its line.
std::string_view imageRow(const Document& document, std::int32_t row, std::array<char, 80>& cells) {
  const int length = document.line(row).length;
  for (int column = 0; column < length; ++column) {
    cells[static_cast<std::size_t>(column)] = static_cast<char>(document.loadedImage.character(row, column));
  }
  // The view points into cells, so the next row read into the same array overwrites it.
  return {cells.data(), static_cast<std::size_t>(length)};
}

std::optional<std::string> readWholeFile(const platform::DirectoryHandle& directory, const std::string& name) {
  auto file = openByName(directory, name);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(file->size()), '\0');
  std::size_t got = 0;
  // A read may bring less than was asked for; a file that ends early gives a shorter string, a
  // read error none at all.
  while (got < bytes.size()) {
    const std::ptrdiff_t n = file->read(std::span<char>(bytes.data() + got, bytes.size() - got));
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// The numbered links of a dump and the list of them that ends it.
class LinkNumbers {
 public:
  explicit LinkNumbers(Delimiters delimiters) : delimiters_(delimiters) {}

  // The shown line with "[n]" before each of line's links.
  std::string mark(const TextLine& line, const ShownLine& shown) {
    std::string out;
    std::size_t copied = 0;
    for (Span link = findLinkForward(line.text, 0, line.length, delimiters_); link.found();
         link = findLinkForward(line.text, link.end + 1, line.length, delimiters_)) {
      // The text before the opening delimiter goes out first, then the number. With < and > as
      // delimiters, "a <x> b" has its link at 2 to 4 and becomes "a [1]<x> b", with x as the
      // target.
      const std::size_t at = shown.startOf(link.start);
      out.append(shown.text, copied, at - copied);
      copied = at;
      out += "[" + std::to_string(targets_.size() + 1) + "]";
      targets_.push_back(describe(line.text.substr(static_cast<std::size_t>(link.start) + 1,
                                                   static_cast<std::size_t>(link.end - link.start - 1))));
    }
    out.append(shown.text, copied);
    return out;
  }

  std::string references() const {
    if (targets_.empty()) return {};
    std::string out = "\nReferences\n\n";
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      // Right-aligned in four columns: 7 gets three spaces. The size test keeps the unsigned
      // subtraction from wrapping at 10000 and above.
      out += std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + ". " + targets_[i] + "\n";
    }
    return out;
  }

 private:
  // The target and the argument, as the reader would follow the link.
  static std::string describe(std::string_view inside) {
    LinkParts parts;
    // A link that cannot be split still takes its place in the list, so later numbers stay in step
    // with the marks.
    if (!splitWords(inside, parts)) return "(not a link that can be followed)";
    std::string text = parts.target;
    if (!parts.argument.empty()) text += " " + parts.argument;
    ShownLine shown;
    showCp437(text, shown);
    return shown.text;
  }

  Delimiters delimiters_;
  std::vector<std::string> targets_;
};

}  // namespace

MessageId dumpDocument(const platform::DirectoryHandle& directory, const std::string& name,
                       const DumpOptions& options, const DumpSink& write) {
  Document document;
  if (const MessageId id = openDocument(document, directory, name, DocKind::Text); id != Ok) return id;

  std::optional<std::string> file;
  std::optional<OriginalText> original;
  if (document.encoding == TextEncoding::Utf8) {
    // The file is read again because the stored lines are CP437, and before the first write, so a
    // failure leaves the sink untouched.
    file = readWholeFile(directory, document.path);
    if (!file) return ReadError;
    original.emplace(*file);
  }

  LinkNumbers links(options.delimiters);
  ShownLine shown;
  std::array<char, 80> cells{};
  std::string out;
  for (std::int32_t l = 0; l <= document.last(); ++l) {
    const TextLine line = document.line(l);
    if (original) {
      original->nextLine(line, shown);
    } else if (document.kind == DocKind::Screen) {
      showCp437(imageRow(document, l, cells), shown);
    } else {
      showCp437(line.text.substr(0, static_cast<std::size_t>(line.length)), shown);
    }
    out = options.links ? links.mark(line, shown) : shown.text;
    out += '\n';
    write(out);
  }
  // When no link was found, the sink gets one empty piece here.
  if (options.links) write(links.references());
  return Ok;
}

}  // namespace viewer

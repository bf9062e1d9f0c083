/*
 * Builds a glossary index in memory and puts it in place as the last step. scanText feeds the text
 * through a GlossarySource and makes sure the file did not change meanwhile; then the entries are
 * checked against the limits of the format, sorted, and laid out as a page table followed by all
 * records. Sorting must come before the duplicate check and the layout, which both rely on the
 * order. Any error returns before the index path is written to.
 */
#include "tools/glossary_builder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/system/file_stamp.h"
#include "platform/system/host_path.h"
#include "platform/system/input_file.h"
#include "platform/system/replace_file.h"
#include "platform/terminal/escaped_text.h"
#include "viewer/glossary/index_format.h"

namespace tools {
namespace {

namespace format = viewer::glossary;

constexpr std::size_t ReadChunk = 1 << 16;
// More problems than this are summed up in one line.
constexpr std::size_t ProblemsShown = 20;

// The header text with a closing zero byte. layoutIndex writes it twice, before the page table and
// before the records.
void appendHeader(std::string& out) {
  out += format::HeaderText;
  out += '\0';
}

void appendRecord(std::string& out, const SourceEntry& entry) {
  // The field starts as zeros, so a key shorter than it is padded with zero bytes and each record
  // has the same size. At most MaxKeyLength bytes are copied.
  std::array<char, format::KeyField> key{};
  entry.key.copy(key.data(), format::MaxKeyLength);
  out.append(key.data(), key.size());
  format::writeU32(out, static_cast<std::uint32_t>(entry.offset));
}

// Where a problem lies, for a message: shownPath is the name already escaped.
std::string at(const std::string& shownPath, std::uint64_t line) {
  return shownPath + ":" + std::to_string(line) + ": ";
}

std::string stepText(platform::FileStep step) {
  switch (step) {
    case platform::FileStep::Open: return "it is not a regular file of its own, or no file can be made beside it";
    case platform::FileStep::Write: return "writing failed";
    case platform::FileStep::Sync: return "flushing to disk failed";
    case platform::FileStep::Close: return "closing failed";
    case platform::FileStep::Rename: return "renaming the new file over it failed";
    case platform::FileStep::Done: break;
  }
  return "done";
}

// Whether indexPath leads to the text itself, by another name, a path that goes round or a link:
// the new index would take the text's place.
bool isTheText(const platform::FileStamp& text, const std::string& indexPath) {
  const std::optional<platform::FileStamp> index = platform::stampOf(indexPath);
  // A path that leads to no file yet has no stamp and so cannot be the text.
  return index && index->sameFile(text);
}

// Feeds the rest of file to the scanner; the number of bytes read, or -1 on an error.
std::int64_t feedAll(platform::InputFile& file, GlossarySource& source) {
  std::vector<char> buffer(ReadChunk);
  std::int64_t total = 0;
  for (;;) {
    const std::ptrdiff_t n = file.read(buffer);
    if (n <= 0) return n < 0 ? -1 : total;
    total += n;
    source.feed({buffer.data(), static_cast<std::size_t>(n)});
  }
}

// Reads the whole text through the scanner; false with the reason in error.
bool scanText(const std::string& path, const std::string& indexPath, GlossarySource& source,
              const std::function<void()>& afterRead, std::string& error) {
  const std::string shownPath = platform::escapedText(path);
  // Cleared so that an old error is not taken for the reason: if errno is still 0 after the
  // failure, the message says that it is not a regular file.
  errno = 0;
  std::optional<platform::InputFile> file = platform::InputFile::open(path);
  // Taken from the open file and not from its name, so it describes the very bytes that are read.
  // The name is looked up again after reading and must still lead to the same stamp.
  const std::optional<platform::FileStamp> before = file ? platform::stampOf(*file) : std::nullopt;
  if (!before) {
    error = "cannot open " + shownPath + ": " + (errno != 0 ? std::strerror(errno) : "not a regular file");
    return false;
  }
  if (isTheText(*before, indexPath)) {
    error = shownPath + ": " + platform::escapedText(indexPath) +
            " is this same file; writing the index there would destroy the text";
    return false;
  }
  const std::int64_t total = feedAll(*file, source);
  if (total < 0) {
    error = "cannot read " + shownPath + ": " + std::strerror(errno);
    return false;
  }
  source.finish();
  if (afterRead) afterRead();
  // The offsets fit only the text that was read: one written to, touched, replaced or removed
  // meanwhile (the name now leads elsewhere) would get an index that points into the wrong bytes.
  if (total != before->size || platform::stampOf(path) != before) {
    error = shownPath + " changed while it was read; run glossary-index again";
    return false;
  }
  return true;
}

void warnDuplicates(const std::string& shownPath, const std::vector<SourceEntry>& sorted,
                    std::vector<std::string>& warnings) {
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].key != sorted[i - 1].key) continue;
    warnings.push_back(at(shownPath, sorted[i].line) + "the key " + platform::escapedText(sorted[i].key) +
                       " is also the key of line " + std::to_string(sorted[i - 1].line) +
                       "; a lookup finds only one of them");
  }
}

}  // namespace

void sortEntries(std::vector<SourceEntry>& entries) {
  // The comparison of standard strings takes chars as unsigned, so bytes above 127 sort after
  // ASCII on every platform. A stable sort keeps equal keys in the order of the text, which the
  // duplicate warnings show.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SourceEntry& a, const SourceEntry& b) { return a.key < b.key; });
}

bool choosePageSize(std::size_t count, int requested, int& pageSize, std::string& error) {
  const int size = requested == 0 ? DefaultPageSize : requested;
  // This test also keeps zero out of the divisions below. On failure pageSize is left as it was.
  if (size < 1 || size > static_cast<int>(format::MaxTableRecords)) {
    error = "page size " + std::to_string(size) + " is out of range: it must be 1 to " +
            std::to_string(format::MaxTableRecords);
    return false;
  }
  // Rounded up, so a part page counts: 130 records at 64 a page make (130 + 63) / 64 = 3 pages.
  const std::size_t pages = (count + static_cast<std::size_t>(size) - 1) / static_cast<std::size_t>(size);
  if (pages > format::MaxTableRecords) {
    // The count divided by the most pages allowed, rounded up, is the smallest size whose pages
    // still fit.
    const std::size_t least = (count + format::MaxTableRecords - 1) / format::MaxTableRecords;
    error = "page size " + std::to_string(size) + " makes " + std::to_string(pages) +
            " pages; the reader holds at most " + std::to_string(format::MaxTableRecords) +
            ", so use a page size of at least " + std::to_string(least);
    return false;
  }
  pageSize = size;
  return true;
}

std::string layoutIndex(const std::vector<SourceEntry>& sorted, int pageSize) {
  const std::size_t size = static_cast<std::size_t>(pageSize);
  const std::size_t pages = (sorted.size() + size - 1) / size;
  std::string out;
  out.reserve(format::recordsStart(pages) + format::RecordBytes * sorted.size());
  appendHeader(out);
  // The three counts are stored in 16 bits, so the caller must have checked the limits; a larger
  // number would lose its high bits.
  format::writeU16(out, static_cast<std::uint16_t>(sorted.size()));
  format::writeU16(out, static_cast<std::uint16_t>(pageSize));
  format::writeU16(out, static_cast<std::uint16_t>(pages));
  // The table repeats the first record of each page. With 130 records at 64 a page these are
  // records 0, 64 and 128.
  for (std::size_t page = 0; page < pages; ++page) appendRecord(out, sorted[page * size]);
  appendHeader(out);
  for (const SourceEntry& entry : sorted) appendRecord(out, entry);
  return out;
}

std::string defaultIndexPath(const std::string& textPath) {
  const std::size_t slash = textPath.rfind('/');
  // The slash is kept, so a text directly under the root gives "/". A name without a slash gives
  // an empty directory, and the index name is then taken against the current one.
  const std::string directory = slash == std::string::npos ? "" : textPath.substr(0, slash + 1);
  return platform::resolvePath(directory + std::string(format::IndexName));
}

BuildResult buildGlossaryIndex(const std::string& textPath, const std::string& indexPath,
                               int requestedPageSize, const BuildSeams& seams) {
  BuildResult result;
  const std::string shownText = platform::escapedText(textPath);
  GlossarySource source;
  std::string error;
  if (!scanText(textPath, indexPath, source, seams.afterRead, error)) {
    result.errors.push_back(error);
    return result;
  }
  for (const SourceNote& problem : source.problems()) {
    // Works because errors is still empty when the loop starts. With 25 problems the first 20 are
    // listed and the line after them says 5 more; with exactly 20 there is no such line.
    if (result.errors.size() == ProblemsShown) {
      result.errors.push_back("... and " + std::to_string(source.problems().size() - ProblemsShown) +
                              " more problems like these");
      break;
    }
    result.errors.push_back(at(shownText, problem.line) + problem.text);
  }
  for (const SourceNote& warning : source.warnings()) {
    result.warnings.push_back(at(shownText, warning.line) + warning.text);
  }

  // These checks run even after problems in the text, so the author sees both at once.
  // choosePageSize also sets result.pageSize, which the rest of the build needs.
  std::vector<SourceEntry>& entries = source.entries();
  if (entries.empty()) {
    result.errors.push_back(shownText + " holds no entries: an entry is a line that begins with a "
                                       "character other than white space");
  } else if (entries.size() > format::MaxRecords) {
    result.errors.push_back(shownText + " holds " + std::to_string(entries.size()) +
                            " entries; an index holds at most 65535");
  } else if (!choosePageSize(entries.size(), requestedPageSize, result.pageSize, error)) {
    result.errors.push_back(error);
  }
  if (!result.errors.empty()) return result;

  sortEntries(entries);
  warnDuplicates(shownText, entries, result.warnings);
  result.keys = entries.size();
  result.pageCount = static_cast<int>((entries.size() + static_cast<std::size_t>(result.pageSize) - 1) /
                                      static_cast<std::size_t>(result.pageSize));
  // Cleared so that the system's reason is added only if something during the write set it.
  errno = 0;
  const platform::FileStep step =
      platform::replaceFile(indexPath, layoutIndex(entries, result.pageSize), seams.fault);
  if (step != platform::FileStep::Done) {
    std::string reason = stepText(step);
    if (errno != 0) reason += " (" + std::string(std::strerror(errno)) + ")";
    result.errors.push_back("cannot write " + platform::escapedText(indexPath) + ": " + reason);
    return result;
  }
  // Set only here, after replaceFile has finished every step, so callers can take false to mean
  // that the build did not complete.
  result.written = true;
  return result;
}

}  // namespace tools

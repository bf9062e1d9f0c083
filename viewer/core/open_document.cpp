#include "viewer/core/open_document.h"

#include <algorithm>
#include <new>
#include <optional>

#include "platform/system/host_path.h"
#include "platform/system/input_file.h"
#include "platform/system/memory_info.h"
#include "viewer/core/parallel_load.h"
#include "viewer/core/parallel_pieces.h"

namespace viewer {
namespace {

constexpr char LineFeedByte = '\n';
// A text this large is read in pieces where there are processors for them, and its start is shown
// while the rest loads, on one processor too.
constexpr std::int64_t LargeText = 2 * static_cast<std::int64_t>(MinimumLoadPiece);

constexpr std::int64_t ScreenImageBytes = static_cast<std::int64_t>(platform::ScreenBytes);

// Whether a screen cell's character counts as blank when finding where a row's text ends.
bool blankCell(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

constexpr std::int64_t AlwaysFits = std::int64_t{1} << 20;

// Whether a text file of size bytes fits: its copy, and its line table at a quarter of that, which
// lines of 32 bytes on average need. Asking before the load matters, because the kernel grants
// memory on demand and ends a process that outgrows it instead of failing an allocation.
bool fitsInMemory(std::int64_t size, const LoadWatch& watch) {
  std::int64_t available = watch.memoryAvailable;
  if (available < 0) {
    // A text this small costs less than the program itself: asking the system would cost more
    // than its load.
    if (size < AlwaysFits) return true;
    const auto system = platform::availableMemoryBytes();
    if (!system) return true;
    available = *system;
  }
  return size <= available - size / 4;
}

// What reading a text's lines (read, false on a read error) gives.
MessageId textLinesResult(const std::function<bool()>& read, const LineStore& lines) {
  try {
    if (!read()) return ReadError;
    return lines.empty() ? EmptyFile : Ok;
  } catch (const std::bad_alloc&) {
    return NotEnoughMemory;
  }
}

}  // namespace

std::optional<platform::InputFile> openByName(const platform::DirectoryHandle& directory, std::string_view name) {
  return platform::InputFile::open(directory, platform::resolvePath(directory, name));
}

MessageId buildTextLines(const ByteSource& source, LineStore& lines, std::size_t sizeHint,
                         TextEncoding* encoding) {
  return textLinesResult([&] { return readTextLines(source, lines, sizeHint, encoding); }, lines);
}

MessageId buildTextLines(const PositionedSource& source, std::size_t pieces, LineStore& lines,
                         TextEncoding* encoding) {
  return textLinesResult([&] { return readTextLinesInPieces(source, pieces, lines, encoding); }, lines);
}

MessageId buildScreenLines(const ByteSource& source, LineStore& lines,
                           platform::ScreenImage& image) {
  platform::ScreenImage read;
  std::size_t got = 0;
  while (got < read.bytes.size()) {
    const std::ptrdiff_t n = source(std::span<char>(reinterpret_cast<char*>(read.bytes.data()) + got,
                                                    read.bytes.size() - got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != read.bytes.size()) return ReadError;

  try {
    for (int row = 0; row < platform::ScreenRows; ++row) {
      int n = platform::ScreenColumns;
      while (n > 0 && blankCell(read.character(row, n - 1))) --n;
      char text[MaxStoredBytes];
      for (int column = 0; column < n; ++column) {
        const std::uint8_t c = read.character(row, column);
        text[column] = static_cast<char>(c == 0x00 || c == 0xFF ? ' ' : c);
      }
      text[n] = '\r';
      text[n + 1] = '\n';
      lines.append(std::string_view(text, static_cast<std::size_t>(n + 2)));
    }
  } catch (const std::bad_alloc&) {
    return NotEnoughMemory;
  }
  image = read;
  return Ok;
}

MessageId openDocument(Document& document, const platform::DirectoryHandle& directory, std::string name,
                       DocKind kindWanted, const EntryBuilder& buildEntry, const LoadWatch& watch) {
  LineStore lines;
  platform::ScreenImage image;
  DocKind kind = DocKind::Text;
  TextEncoding encoding = TextEncoding::Cp437;

  if (kindWanted == DocKind::Glossary) {
    if (!buildEntry) return IndexNotAvailable;
    if (const MessageId id = buildEntry(name, lines); id != Ok) return id;
    kind = DocKind::Glossary;
  } else {
    auto file = openByName(directory, name);
    std::string second;
    if (!file && fallbackPath(name, second)) {
      file = openByName(directory, second);
      if (file) name = second;
    }
    if (!file) return FileNotFound;

    bool stopped = false;
    const auto source = [&file, &watch, &stopped](std::span<char> buffer) -> std::ptrdiff_t {
      if (watch.stopRequested && watch.stopRequested()) {
        stopped = true;
        return 0;
      }
      return file->read(buffer);
    };
    MessageId id = Ok;
    if (file->size() == ScreenImageBytes) {
      id = buildScreenLines(source, lines, image);
      kind = DocKind::Screen;
    } else if (!fitsInMemory(file->size(), watch)) {
      id = NotEnoughMemory;
    } else if (const std::size_t pieces = piecesFor(static_cast<std::size_t>(file->size()), MinimumLoadPiece);
               pieces > 1) {
      const PositionedSource whole{
          static_cast<std::uint64_t>(file->size()),
          [&file](std::span<char> buffer, std::uint64_t offset) {
            return file->readAt(buffer, static_cast<std::int64_t>(offset));
          },
          [&watch, &stopped] {
            stopped = stopped || (watch.stopRequested && watch.stopRequested());
            return stopped;
          },
          watch.textStart};
      id = buildTextLines(whole, pieces, lines, &encoding);
    } else if (file->size() >= LargeText && watch.textStart) {
      bool started = false;
      const auto first = [&source, &watch, &started](std::span<char> buffer) -> std::ptrdiff_t {
        const std::ptrdiff_t n = source(buffer);
        if (!started && n > 0) watch.textStart(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        started = true;
        return n;
      };
      id = buildTextLines(first, lines, static_cast<std::size_t>(file->size()), &encoding);
    } else {
      id = buildTextLines(source, lines, static_cast<std::size_t>(file->size()), &encoding);
    }
    if (stopped) return Stopped;
    if (id != Ok) return id;
  }

  document.lines = std::move(lines);
  if (kind == DocKind::Screen) document.loadedImage = image;
  document.kind = kind;
  document.encoding = encoding;
  document.path = std::move(name);
  return Ok;
}

std::optional<LineStore> linesOfTextStart(std::string_view start) {
  // Hundreds of display lines at least, as no display line stores much more than its 80 columns.
  constexpr std::size_t StartBytes = std::size_t{1} << 16;
  const std::size_t lastLineEnd = start.substr(0, StartBytes).rfind(LineFeedByte);
  if (lastLineEnd == std::string_view::npos) return std::nullopt;
  const std::string_view lines = start.substr(0, lastLineEnd + 1);
  LineStore store;
  std::size_t at = 0;
  const ByteSource source = [&lines, &at](std::span<char> buffer) {
    const std::size_t n = std::min(buffer.size(), lines.size() - at);
    std::copy_n(lines.data() + at, n, buffer.data());
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  // Bytes that read as UTF-8 beyond ASCII might still be CP437: a later byte would decide.
  TextEncoding encoding = TextEncoding::Cp437;
  if (buildTextLines(source, store, lines.size(), &encoding) != Ok || encoding == TextEncoding::Utf8) return std::nullopt;
  return store;
}

bool fallbackPath(std::string_view name, std::string& out) {
  if (name.find_first_of(":\\/") != std::string_view::npos) return false;
  const std::size_t stem = std::min(name.find('.'), name.size());
  if (stem < 3) return false;
  out = std::string(name.substr(0, 3)) + "/" + std::string(name);
  return true;
}

std::string_view pathTail(std::string_view path) {
  if (path.empty()) return "[NULL]";
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string_view::npos) return path.substr(separator + 1);
  const std::size_t colon = path.rfind(':');
  if (colon != std::string_view::npos) return path.substr(colon + 1);
  return path;
}

}  // namespace viewer

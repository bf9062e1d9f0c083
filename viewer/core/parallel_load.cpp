#include "viewer/core/parallel_load.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "viewer/core/line_reader.h"
#include "viewer/core/parallel_pieces.h"

namespace viewer {
namespace {

constexpr char LineFeed = 0x0A;
constexpr char CarriageReturn = 0x0D;

// How much a piece reads at a time: it is checked for UTF-8 while it is still in the cache, and
// the user is asked whether to stop about as often as when the text is read from its start.
constexpr std::size_t ReadStep = std::size_t{1} << 20;

// The stop check, which only the calling thread may ask (it looks at the keyboard and the screen),
// and the flag that the other threads see.
class LoadStop {
 public:
  explicit LoadStop(const std::function<bool()>& ask) : ask_(ask), caller_(std::this_thread::get_id()) {}

  // True once the load is to stop. On the calling thread, first asks once for every step of
  // reading done by all the threads since it last asked.
  bool requested() {
    if (std::this_thread::get_id() == caller_ && ask_) {
      const std::uint64_t read = read_.load(std::memory_order_relaxed);
      while (!stopped_.load(std::memory_order_relaxed) && asked_ * ReadStep <= read) {
        ++asked_;
        if (ask_()) stopped_.store(true, std::memory_order_relaxed);
      }
    }
    return stopped_.load(std::memory_order_relaxed);
  }
  void addRead(std::size_t bytes) { read_.fetch_add(bytes, std::memory_order_relaxed); }

 private:
  const std::function<bool()>& ask_;
  std::thread::id caller_;
  std::uint64_t asked_ = 0;
  std::atomic<std::uint64_t> read_{0};
  std::atomic<bool> stopped_{false};
};

constexpr std::uint64_t NoStart = ~std::uint64_t{0};

// One 1/N of the text. Its lines start at the first line end found in its own bytes (the first
// piece's at the text's start) and run into the next piece, up to where that one's start; a
// piece with no line end of its own has no lines, and the piece before takes its bytes.
struct Piece {
  explicit Piece(const LineStore& lines) : run(lines) {}

  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  // Where its bytes end: short of end when the file ended early, a read failed or the load
  // was stopped.
  std::uint64_t reached = 0;
  bool failed = false;
  Utf8Detector detector;
  std::uint64_t start = NoStart;
  std::uint64_t cutTo = 0;  // its lines are cut up to here
  bool textEnded = false;   // a Ctrl-Z ended the text at cutTo
  LineRun run;
};

// Where a line starts after the line-end byte at text[i], whose next byte is there; none for a CR
// that a byte beyond ASCII follows: in a UTF-8 text that may be a combining accent, which is
// shown as nothing, so that an LF after it ends the line together with the CR.
std::uint64_t lineStartAfter(const char* text, std::uint64_t i) {
  if (text[i] == LineFeed) return i + 1;
  if (text[i + 1] == LineFeed) return i + 2;
  return static_cast<unsigned char>(text[i + 1]) < 0x80 ? i + 1 : NoStart;
}

// Index of the first CR or LF among the first limit bytes at data, or limit. Sixteen bytes at a
// time: a piece of a text with few line ends (one long line, a file of NULs) is searched whole.
// Reads no byte past limit, as the bytes after a piece's are another thread's to write.
std::size_t findLineEndByte(const char* data, std::size_t limit) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8(LineFeed);
  const __m128i carriageReturn = _mm_set1_epi8(CarriageReturn);
  for (; i + 16 <= limit; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn))));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (i < limit && data[i] != LineFeed && data[i] != CarriageReturn) ++i;
  return i;
}

// Looks for the piece's start among the bytes read so far: just after an LF, or after a CR that
// no LF follows (a CR LF is never parted, and a CR whose next byte is not read yet waits).
void findStart(const char* text, Piece& piece) {
  for (std::uint64_t i = std::max(piece.begin, piece.cutTo); i + 1 < piece.reached; ++i) {
    i += findLineEndByte(text + i, static_cast<std::size_t>(piece.reached - 1 - i));
    if (i + 1 >= piece.reached) break;
    piece.start = lineStartAfter(text, i);
    if (piece.start != NoStart) {
      piece.cutTo = piece.start;
      return;
    }
  }
  // Where to look on from; cutTo means nothing else before the start is found.
  piece.cutTo = piece.reached > 0 ? std::max(piece.begin, piece.reached - 1) : piece.begin;
}

// Takes the bytes read at [from, reached): those from the piece's start on are checked for UTF-8
// and cut into lines, unless they wait for the whole text's verdict: lines of ASCII read the same
// as UTF-8 or CP437, and a piece that is not UTF-8 makes the whole text CP437, but any other byte
// might be either.
void takeRead(const char* text, Piece& piece, std::uint64_t from) {
  if (piece.start == NoStart) {
    findStart(text, piece);
    if (piece.start == NoStart) return;
    from = piece.start;
  }
  piece.detector.feed(text + from, static_cast<std::size_t>(piece.reached - from));
  if (piece.textEnded || piece.detector.verdict() == Utf8Detector::Verdict::Utf8SoFar) return;
  const CutProgress progress = cutTextLines(text + piece.cutTo, text + piece.reached, true, piece.run);
  piece.cutTo = static_cast<std::uint64_t>(progress.next - text);
  piece.textEnded = progress.textEnded;
}

// The user is asked after each step read, not before: the first piece's first bytes, which a
// reader may show at once, are read before anything is asked.
void readPiece(const PositionedSource& source, char* block, Piece& piece, LoadStop& stop) {
  std::uint64_t& at = piece.reached;
  at = piece.begin;
  while (at < piece.end) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(ReadStep, piece.end - at));
    const std::ptrdiff_t n = source.readAt(std::span<char>(block + at, wanted), at);
    if (n < 0) {
      piece.failed = true;
      break;
    }
    at += static_cast<std::uint64_t>(n);
    stop.addRead(static_cast<std::size_t>(n));
    takeRead(block, piece, at - static_cast<std::uint64_t>(n));
    if (at == static_cast<std::uint64_t>(n) && piece.begin == 0 && source.startRead) {
      source.startRead(std::string_view(block, static_cast<std::size_t>(at)));
    }
    if (static_cast<std::size_t>(n) < wanted || stop.requested()) break;
  }
}

// The verdict on the whole text from those of its pieces, each of which starts after a line end:
// no character is cut between two of them.
Utf8Detector::Verdict combined(const std::vector<Piece>& pieces, std::size_t count) {
  auto verdict = Utf8Detector::Verdict::Ascii;
  for (std::size_t k = 0; k < count; ++k) {
    const auto piece = pieces[k].detector.verdict();
    if (piece == Utf8Detector::Verdict::NotUtf8) return piece;
    if (piece == Utf8Detector::Verdict::Utf8SoFar) verdict = piece;
  }
  return verdict;
}

}  // namespace

bool readTextLinesInPieces(const PositionedSource& source, std::size_t pieces, LineStore& lines,
                           TextEncoding* encoding, PieceThreads threads) {
  pieces = std::max<std::size_t>(pieces, 1);
  const std::uint64_t size = source.size;
  char* block = lines.beginSourceBlock(static_cast<std::size_t>(size));

  std::vector<Piece> parts;
  parts.reserve(pieces);
  for (std::size_t k = 0; k < pieces; ++k) {
    Piece& piece = parts.emplace_back(lines);
    piece.begin = size * k / pieces;
    piece.end = size * (k + 1) / pieces;
    // About the lines that a piece of this size holds, with room to spare that is never touched.
    piece.run.reserve(static_cast<std::size_t>(piece.end - piece.begin) / 16 + 64);
  }
  parts[0].start = 0;
  LoadStop stop(source.stopRequested);
  PieceCrew crew(pieces, threads);
  // The calling thread asks about the others' reading while it waits for them, and once more at
  // the end, so that the user is asked about every megabyte read, by whichever thread.
  const auto askAboutReading = [&stop] { stop.requested(); };
  crew.run([&](std::size_t k) { readPiece(source, block, parts[k], stop); }, askAboutReading);
  askAboutReading();

  // The text ends where the first piece came short; the pieces after it hold nothing of it.
  std::size_t shortPiece = 0;
  while (shortPiece < pieces && parts[shortPiece].reached == parts[shortPiece].end) ++shortPiece;
  const bool cameShort = shortPiece < pieces;
  const bool failed = cameShort && parts[shortPiece].failed;
  const std::uint64_t textEnd = cameShort ? parts[shortPiece].reached : size;
  const std::size_t used = cameShort ? shortPiece + 1 : pieces;

  // What is left of each piece, from where its cutting stopped to the next start.
  std::vector<std::uint64_t> ends(pieces, textEnd);
  for (std::size_t k = used; k-- > 1;) ends[k - 1] = parts[k].start == NoStart ? ends[k] : parts[k].start;
  const auto hasRest = [&](std::size_t k) { return k < used && parts[k].start != NoStart && !parts[k].textEnded; };
  // A piece's bytes in the next piece, up to its start (most often the rest of one line).
  for (std::size_t k = 0; k < used; ++k) {
    Piece& piece = parts[k];
    if (piece.start == NoStart) continue;
    piece.detector.feed(block + piece.reached, static_cast<std::size_t>(ends[k] - piece.reached));
    piece.detector.finish();
  }
  const bool utf8 = combined(parts, used) == Utf8Detector::Verdict::Utf8SoFar;
  if (utf8) {
    crew.run([&](std::size_t k) {
      if (!hasRest(k)) return;
      Piece& piece = parts[k];
      ends[k] = piece.cutTo + convertUtf8ToCp437(block + piece.cutTo, static_cast<std::size_t>(ends[k] - piece.cutTo));
    });
  }
  crew.run([&](std::size_t k) {
    if (!hasRest(k)) return;
    Piece& piece = parts[k];
    piece.textEnded = cutTextLines(block + piece.cutTo, block + ends[k], false, piece.run).textEnded;
  });

  std::size_t total = 0;
  for (const Piece& piece : parts) total += piece.run.count();
  // Room for every line, so that the table is never copied to grow, unless the lines are so many
  // that most of them must be runs of empty lines, which the store keeps in few words.
  lines.reserve(std::min<std::size_t>(total, static_cast<std::size_t>(size / 4) + 64));
  bool textEnded = false;
  std::vector<LineRun*> runs;
  for (std::size_t k = 0; k < used && !textEnded; ++k) {
    if (parts[k].start == NoStart) continue;
    runs.push_back(&parts[k].run);
    // A Ctrl-Z ended the text inside this piece: what follows it was never part of the text.
    textEnded = parts[k].textEnded;
  }
  lines.appendRuns(runs, crew);
  if (encoding) *encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437;
  // A failure after the end of the text is no failure of it.
  return !failed || textEnded;
}

}  // namespace viewer

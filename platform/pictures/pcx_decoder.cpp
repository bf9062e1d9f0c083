#include "platform/pictures/pcx_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/pictures/display_types.h"
#include "platform/pictures/nearest_colour.h"

namespace platform::pictures {

namespace {

constexpr int LargestPlanes = 4;
// One scan line's kept bytes: the widest mode at 8 bits, for every plane.
constexpr int LargestKeptLine = LargestPlanes * LargestWidth;

// The file's bytes from an offset on, read a chunk at a time; never more than the file holds.
class ChunkReader {
 public:
  ChunkReader(InputFile& file, std::int64_t offset) : file_(file), offset_(offset) {}

  // The next byte, or -1 at the end of the file or after an error (error() tells which).
  int next() {
    if (at_ == filled_ && !refill()) return -1;
    return static_cast<std::uint8_t>(chunk_[at_++]);
  }
  bool error() const { return error_; }
  // The bytes read and not yet taken, none when the chunk is used up; take(n) takes the first n.
  std::span<const std::uint8_t> held() const {
    return {reinterpret_cast<const std::uint8_t*>(chunk_.data()) + at_, filled_ - at_};
  }
  void take(std::size_t n) { at_ += n; }

 private:
  bool refill() {
    if (error_) return false;
    const std::ptrdiff_t got = file_.readAt(chunk_, offset_);
    if (got < 0) error_ = true;
    if (got <= 0) return false;
    offset_ += got;
    filled_ = static_cast<std::size_t>(got);
    at_ = 0;
    return true;
  }

  InputFile& file_;
  std::int64_t offset_;
  std::array<char, 16384> chunk_{};
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
  bool error_ = false;
};

// The run-length coding: a byte with its top two bits set repeats the next byte as many times as
// its low six bits say; any other byte stands for itself. Runs carry over from line to line.
class RunDecoder {
 public:
  RunDecoder(ChunkReader& reader, bool coded) : reader_(reader), coded_(coded) {}

  // Decodes the next count bytes into out, or past them when out is null: a run is filled at once
  // rather than byte by byte. Returns how many came, fewer when the data ends (a count with no
  // byte after it included).
  int read(std::uint8_t* out, int count) {
    int done = 0;
    while (done < count) {
      if (left_ > 0) {
        const int n = std::min(left_, count - done);
        if (out) std::memset(out + done, value_, static_cast<std::size_t>(n));
        left_ -= n;
        done += n;
        continue;
      }
      if (readHeld(out, count, done)) continue;
      const int b = reader_.next();
      if (b < 0) break;
      if (!coded_ || (b & 0xC0) != 0xC0) {
        if (out) out[done] = static_cast<std::uint8_t>(b);
        ++done;
        continue;
      }
      value_ = reader_.next();
      if (value_ < 0) break;
      left_ = b & 0x3F;  // a count of zero repeats nothing
    }
    return done;
  }

 private:
  // Decodes from the bytes the reader holds, without asking it byte by byte, until count are done
  // or the held bytes end; a run is left to carry over when count ends inside it. False when it
  // took nothing: the chunk is used up, or its last byte is a count whose byte is in the next.
  bool readHeld(std::uint8_t* out, int count, int& done) {
    const std::span<const std::uint8_t> bytes = reader_.held();
    std::size_t i = 0;
    while (done < count && i < bytes.size()) {
      const std::uint8_t b = bytes[i];
      if (!coded_ || (b & 0xC0) != 0xC0) {
        if (out) out[done] = b;
        ++done;
        ++i;
        continue;
      }
      if (i + 1 == bytes.size()) break;
      const int run = b & 0x3F;
      const int n = std::min(run, count - done);
      if (out) std::memset(out + done, bytes[i + 1], static_cast<std::size_t>(n));
      done += n;
      i += 2;
      if (n < run) {
        left_ = run - n;
        value_ = bytes[i - 1];
      }
    }
    reader_.take(i);
    return i > 0;
  }

  ChunkReader& reader_;
  bool coded_;
  int left_ = 0;
  int value_ = 0;
};

bool formatDefined(int bits, int planes) {
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
  if (planes < 1 || planes > LargestPlanes) return false;
  return bits * planes <= 8 || (bits == 8 && planes == 3);
}

// What one scan line needs: the bytes kept of each plane and how the pixels are spread in them.
struct LineShape {
  int bits;
  int planes;
  int bytesPerLine;
  int kept;    // bytes kept of each plane
  int width;   // pixels drawn of each line
};

int sample(const std::uint8_t* plane, int x, int bits) {
  const int bit = x * bits;
  return plane[bit / 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1);
}

void drawLine(const LineShape& shape, const std::uint8_t* line, std::span<std::uint8_t> row, int colours,
              NearestColour& nearest) {
  const int mask = colours - 1;
  if (shape.bits == 8 && shape.planes == 3) {
    for (int x = 0; x < shape.width; ++x) {
      const Rgb colour{line[x], line[shape.kept + x], line[2 * shape.kept + x]};
      row[static_cast<std::size_t>(x)] = nearest.find(colour);
    }
    return;
  }
  if (shape.bits == 8) {
    for (int x = 0; x < shape.width; ++x) row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(line[x] & mask);
    return;
  }
  for (int x = 0; x < shape.width; ++x) {
    int index = 0;
    for (int p = 0; p < shape.planes; ++p) index |= sample(line + p * shape.kept, x, shape.bits) << (p * shape.bits);
    row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index & mask);
  }
}

// Reads every plane of one scan line, keeping the bytes the framebuffer shows; false when the
// data ends first.
bool readLine(RunDecoder& runs, const LineShape& shape, std::uint8_t* line) {
  for (int p = 0; p < shape.planes; ++p) {
    if (runs.read(line + p * shape.kept, shape.kept) < shape.kept) return false;
    const int skipped = shape.bytesPerLine - shape.kept;
    if (runs.read(nullptr, skipped) < skipped) return false;
  }
  return true;
}

bool readFully(InputFile& file, std::span<char> buffer, std::int64_t offset) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const std::ptrdiff_t got = file.readAt(buffer.subspan(filled), offset + static_cast<std::int64_t>(filled));
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<Palette> trailingPalette(InputFile& file) {
  constexpr int Marker = 0x0C;
  constexpr std::int64_t Bytes = 1 + 768;
  if (file.size() < PcxHeaderBytes + Bytes) return std::nullopt;
  std::array<char, Bytes> bytes{};
  if (!readFully(file, bytes, file.size() - Bytes) || bytes[0] != Marker) return std::nullopt;
  Palette colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<std::uint8_t>(bytes[1 + 3 * i]), static_cast<std::uint8_t>(bytes[2 + 3 * i]),
                  static_cast<std::uint8_t>(bytes[3 + 3 * i])};
  }
  return colours;
}

}  // namespace

PcxError decodePcx(InputFile& file, Framebuffer& framebuffer) {
  const auto header = readPcxHeader(file);
  if (!header) return PcxError::NoHeader;
  return decodePcx(file, *header, framebuffer);
}

PcxError decodePcx(InputFile& file, const PcxHeader& header, Framebuffer& framebuffer) {
  const int bits = header.bitsPerPixel();
  const int planes = header.planes();
  if (!formatDefined(bits, planes) || header.windowWidth() <= 0 || header.windowHeight() <= 0 ||
      header.bytesPerLine() == 0) {
    return PcxError::BadFormat;
  }
  const int width = std::min(header.windowWidth(), framebuffer.width());
  const int height = std::min(header.windowHeight(), framebuffer.height());
  const int kept = std::min<int>(header.bytesPerLine(), (width * bits + 7) / 8);
  // Bytes per line too few for the window: the pixels they hold are all there is to draw.
  const LineShape shape{bits, planes, header.bytesPerLine(), kept, std::min(width, kept * 8 / bits)};

  ChunkReader reader(file, PcxHeaderBytes);
  RunDecoder runs(reader, header.encoding() == 1);
  NearestColour nearest(framebuffer.palette(), framebuffer.colours());
  std::array<std::uint8_t, LargestKeptLine> line{};
  for (int y = 0; y < height; ++y) {
    // A line cut short is drawn as far as it came, the rest in colour 0.
    std::fill_n(line.begin(), planes * kept, std::uint8_t{0});
    const bool whole = readLine(runs, shape, line.data());
    drawLine(shape, line.data(), framebuffer.row(y), framebuffer.colours(), nearest);
    if (!whole) return reader.error() ? PcxError::ReadError : PcxError::ShortData;
  }
  return PcxError::None;
}

std::optional<Palette> readPcxPalette(InputFile& file, const PcxHeader& header, int displayType) {
  const DisplayType* mode = findDisplayType(displayType);
  if (!mode) return std::nullopt;
  if (header.planes() == 3 && header.bitsPerPixel() == 8) return std::nullopt;
  if (mode->colours == 256) return trailingPalette(file);
  constexpr int NoPaletteVersion = 3;
  if (header.version() == NoPaletteVersion) return std::nullopt;
  const auto fromHeader = header.headerPalette();
  const auto used = fromHeader.begin() + std::min(mode->colours, 16);
  // Writers that know no palette leave the header's colours zero; a picture of one colour would
  // show nothing, so the mode's own colours serve better.
  if (std::all_of(fromHeader.begin(), used, [&](const Rgb& c) { return c == fromHeader[0]; })) return std::nullopt;
  Palette colours{};
  std::copy(fromHeader.begin(), used, colours.begin());
  return colours;
}

}  // namespace platform::pictures

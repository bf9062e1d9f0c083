// The decoder on files built byte by byte: the corners of the format, and the malformed files
// that have broken other decoders, each of which must end in an error or a clipped picture.
#include "platform/pictures/pcx_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/pictures/display_types.h"
#include "tests/support/pcx_bytes.h"
#include "tests/support/scratch_directory.h"

namespace platform::pictures {
namespace {

using namespace pcx_testing;

// The framebuffer is kept even on an error, so that tests can check how much of the picture
// arrived before it.
struct Decoded {
  PcxError error;
  Framebuffer framebuffer;
};

// Writes the bytes to a real file and decodes that with the overload that reads the header itself,
// so a bad header also shows up as a PcxError. The framebuffer takes its size from the arguments
// and not from the header, which is how the clipping cases come about.
Decoded decodeBytes(const std::string& bytes, int width = 8, int height = 4, int colours = 256) {
  testing_support::ScratchDirectory dir;
  auto file = InputFile::open(dir.write("PIC.PCX", bytes));
  Framebuffer framebuffer(width, height, colours);
  const PcxError error = decodePcx(*file, framebuffer);
  return {error, std::move(framebuffer)};
}

// Copied into ints so that rows compare with plain lists and a failure prints numbers.
std::vector<int> rowOf(const Framebuffer& framebuffer, int y) {
  const auto row = framebuffer.row(y);
  return {row.begin(), row.end()};
}

TEST(PcxDecoder, RunsCrossPlanesAndLines) {
  // Two lines of two planes of one byte: one run of four covers all of them.
  const std::string bytes =
      headerBytes({.bits = 1, .planes = 2, .xmax = 7, .ymax = 1, .bytesPerLine = 1}) + repeatRun(4, 0xF0);
  const Decoded d = decodeBytes(bytes, 8, 2, 4);
  ASSERT_EQ(d.error, PcxError::None);
  EXPECT_EQ(rowOf(d.framebuffer, 0), (std::vector<int>{3, 3, 3, 3, 0, 0, 0, 0}));
  EXPECT_EQ(rowOf(d.framebuffer, 1), rowOf(d.framebuffer, 0));
}

TEST(PcxDecoder, PaddingBytesAreSkippedAndOddLengthsRead) {
  // Three pixels of 8 bits in lines of 5 bytes: the two bytes after them belong to no pixel.
  const std::string bytes = headerBytes({.bits = 8, .xmax = 2, .ymax = 1, .bytesPerLine = 5}) +
                            literalRun({1, 2, 3, 0xEE, 0xEE, 4, 5, 0xC7, 0xEE, 0xEE});
  // The framebuffer is one column and one row larger than the 3 x 2 picture, so a padding byte
  // taken for a pixel would show up as 0xEE in column 3.
  const Decoded d = decodeBytes(bytes, 4, 3);
  ASSERT_EQ(d.error, PcxError::None);
  EXPECT_EQ(rowOf(d.framebuffer, 0), (std::vector<int>{1, 2, 3, 0}));
  // 0xC7 has both top bits set and would read as a run of 7 if it stood bare, so it has to be
  // stored as the value of a run.
  EXPECT_EQ(rowOf(d.framebuffer, 1), (std::vector<int>{4, 5, 0xC7, 0}));
  EXPECT_EQ(rowOf(d.framebuffer, 2), (std::vector<int>{0, 0, 0, 0}));
}

TEST(PcxDecoder, PlanesGiveTheBitsOfTheIndexLowestFirst) {
  // Four planes of one bit: pixel 0 has planes 0 and 2 set (5), pixel 1 planes 1 and 3 (10).
  const std::string bytes = headerBytes({.bits = 1, .planes = 4, .xmax = 1, .ymax = 0, .bytesPerLine = 1}) +
                            literalRun({0x80, 0x40, 0x80, 0x40});
  const Decoded d = decodeBytes(bytes, 2, 1, 16);
  ASSERT_EQ(d.error, PcxError::None);
  // Plane n adds 1 << n to the index: planes 0 and 2 give 1 + 4, planes 1 and 3 give 2 + 8.
  EXPECT_EQ(rowOf(d.framebuffer, 0), (std::vector<int>{5, 10}));
}

TEST(PcxDecoder, MalformedFilesEndInAnErrorOrAClippedPicture) {
  struct Case {
    const char* what;
    std::string bytes;
    PcxError error;
    // As wide as the default framebuffer of decodeBytes. Left empty where the header is refused,
    // and then no pixels are checked.
    std::vector<int> firstRow;
  };
  // A picture that ends early keeps the pixels it got: after 1, 2, 3 and a lone count byte the row
  // holds those three and the result is ShortData. A surplus is no error: a run of 63 fills the 4
  // bytes needed and the rest is dropped. With 3 bytes per line for a window of 6, pixels 3 to 5
  // have no data and stay 0. The 65536 x 65536 window has 2^32 pixels, more than 32 bits can
  // count, and must end when its 126 bytes run out.
  const Case cases[] = {
      {"a file of only its header", headerBytes({.xmax = 3, .ymax = 0, .bytesPerLine = 4}), PcxError::ShortData,
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a run marker as the last byte",
       headerBytes({.xmax = 3, .ymax = 0, .bytesPerLine = 4}) + literalRun({1, 2, 3}) + "\xC5", PcxError::ShortData,
       {1, 2, 3, 0, 0, 0, 0, 0}},
      {"a run across the end of the data", headerBytes({.xmax = 3, .ymax = 0, .bytesPerLine = 4}) + repeatRun(63, 9),
       PcxError::None, {9, 9, 9, 9, 0, 0, 0, 0}},
      {"bytes per line fewer than the window",
       headerBytes({.xmax = 5, .ymax = 0, .bytesPerLine = 3}) + literalRun({1, 2, 3}), PcxError::None,
       {1, 2, 3, 0, 0, 0, 0, 0}},
      {"no bytes per line", headerBytes({.xmax = 5, .ymax = 0, .bytesPerLine = 0}), PcxError::BadFormat, {}},
      {"xmax below xmin", headerBytes({.xmin = 9, .xmax = 3, .ymax = 0, .bytesPerLine = 4}) + repeatRun(4, 1),
       PcxError::BadFormat, {}},
      {"ymax below ymin", headerBytes({.ymin = 9, .xmax = 3, .ymax = 0, .bytesPerLine = 4}) + repeatRun(4, 1),
       PcxError::BadFormat, {}},
      {"zero planes", headerBytes({.planes = 0, .xmax = 3, .bytesPerLine = 4}) + repeatRun(4, 1), PcxError::BadFormat, {}},
      {"five planes", headerBytes({.bits = 1, .planes = 5, .xmax = 3, .bytesPerLine = 1}) + repeatRun(5, 1),
       PcxError::BadFormat, {}},
      {"4 planes of 8 bits", headerBytes({.bits = 8, .planes = 4, .xmax = 3, .bytesPerLine = 4}) + repeatRun(16, 1),
       PcxError::BadFormat, {}},
      {"3 bits per pixel", headerBytes({.bits = 3, .xmax = 3, .bytesPerLine = 2}) + repeatRun(2, 1), PcxError::BadFormat, {}},
      {"a window of 65535 x 65535 from 0",
       headerBytes({.xmax = 65535, .ymax = 65535, .bytesPerLine = 65535}) + repeatRun(63, 7) + repeatRun(63, 7),
       PcxError::ShortData, {7, 7, 7, 7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    const Decoded d = decodeBytes(c.bytes);
    EXPECT_EQ(d.error, c.error) << c.what;
    if (!c.firstRow.empty()) {
      EXPECT_EQ(rowOf(d.framebuffer, 0), c.firstRow) << c.what;
    }
  }
  std::string notPcx = headerBytes({});
  notPcx[0] = 0x0B;
  EXPECT_EQ(decodeBytes(notPcx).error, PcxError::NoHeader);
  EXPECT_EQ(decodeBytes(notPcx.substr(0, 100)).error, PcxError::NoHeader);
}

// The file is read 16 KB at a time: a run whose count ends one read and whose byte starts the
// next, a run that carries over a line and a count of zero all decode as within one read.
TEST(PcxDecoder, RunsDecodeAlikeWhereverTheReadsEnd) {
  constexpr int Width = 200;
  constexpr int Height = 100;
  // Has to equal the decoder's read size, or the offsets tried below no longer fall around the end
  // of a read.
  constexpr int ChunkBytes = 16384;
  // Where the count of zero stands; the runs of 63 follow it.
  for (const int before : {ChunkBytes - 1, ChunkBytes - 2, ChunkBytes, ChunkBytes - 3}) {
    // The offset counts encoded bytes after the header. At 16383 the zero count is the last byte
    // of the first 16384 and its value opens the next. At 16382 the pair ends exactly there. At
    // 16381 the pair is followed by the count of the first run of 63, at 16383, with its value
    // beyond the boundary. At 16384 everything lies after it.
    SCOPED_TRACE(before);
    std::string data;
    std::vector<int> expected;
    // Adds one pixel as one bare byte. This holds only for values below 0xC0, since larger ones
    // would be read as counts; both callers therefore take the remainder by 0xC0.
    const auto literal = [&](int value) {
      data += static_cast<char>(value);
      expected.push_back(value);
    };
    while (static_cast<int>(data.size()) < before) literal(static_cast<int>(data.size() * 7 % 0xC0));
    // Two bytes of data and no pixel, so expected does not grow. A decoder that took the zero as
    // one or as 64 would shift all the pixels after it.
    data += repeatRun(0, 9);
    for (const int run : {63, 63, 63}) {
      data += repeatRun(run, 0xC7);
      expected.insert(expected.end(), run, 0xC7);
    }
    while (expected.size() < static_cast<std::size_t>(Width * Height)) literal(static_cast<int>(expected.size() % 0xC0));
    const Decoded d = decodeBytes(headerBytes({.xmax = Width - 1, .ymax = Height - 1, .bytesPerLine = Width}) + data,
                                  Width, Height);
    ASSERT_EQ(d.error, PcxError::None);
    std::vector<int> decoded;
    for (int y = 0; y < Height; ++y) {
      const std::vector<int> row = rowOf(d.framebuffer, y);
      decoded.insert(decoded.end(), row.begin(), row.end());
    }
    EXPECT_EQ(decoded, expected);
  }
}

TEST(PcxDecoder, APictureLargerThanTheModeIsClippedToIt) {
  // 1000 x 2 pixels of 8 bits, each line one run of value 5: only 8 x 2 reach the framebuffer.
  std::string data;
  for (int line = 0; line < 2; ++line) {
    // 20 runs of 50 make up the 1000 bytes of a line; one run can hold at most 63.
    for (int run = 0; run < 1000 / 50; ++run) data += repeatRun(50, 5);
  }
  const Decoded d = decodeBytes(headerBytes({.xmax = 999, .ymax = 1, .bytesPerLine = 1000}) + data, 8, 4);
  EXPECT_EQ(d.error, PcxError::None);
  EXPECT_EQ(rowOf(d.framebuffer, 1), (std::vector<int>(8, 5)));
  // Rows past the picture stay empty. If the surplus wrapped instead of being dropped, the 2000
  // pixels would have filled all 8 x 4.
  EXPECT_EQ(rowOf(d.framebuffer, 2), (std::vector<int>(8, 0)));
}

TEST(PcxDecoder, AFileCutShortWhileOpenEndsTheDecode) {
  testing_support::ScratchDirectory dir;
  std::string data;
  // Line i is filled with the value i, cut to a byte. The first lines, whose values are below
  // 0xC0, take one byte per pixel, and the length the file is cut to relies on that.
  for (int i = 0; i < 600; ++i) data += literalRun(std::vector<std::uint8_t>(800, static_cast<std::uint8_t>(i)));
  const std::string path = dir.write("BIG.PCX", headerBytes({.xmax = 799, .ymax = 599, .bytesPerLine = 800}) + data);
  auto file = InputFile::open(path);
  ASSERT_TRUE(file);
  // The header is read before the cut, so the decoder works from a size that the file no longer
  // has.
  const auto header = readPcxHeader(*file);
  ASSERT_TRUE(header);
  // Another program cuts the file to its header and 10 lines after we opened it.
  ASSERT_EQ(::truncate(path.c_str(), 128 + 10 * 800 + 5), 0);
  Framebuffer framebuffer = framebufferFor(13);
  EXPECT_EQ(decodePcx(*file, *header, framebuffer), PcxError::ShortData);
  EXPECT_EQ(framebuffer.at(0, 9), 9);
  EXPECT_EQ(framebuffer.at(4, 10), 10) << "the cut line as far as it came";
  EXPECT_EQ(framebuffer.at(5, 10), 0);
  EXPECT_EQ(framebuffer.at(0, 11), 0);
  EXPECT_FALSE(readPcxPalette(*file, *header, 13));
}

TEST(PcxPalette, ReadsTheHeaderOrTheTrailerForTheType) {
  std::string header = headerBytes({.bits = 8, .xmax = 0, .ymax = 0, .bytesPerLine = 1});
  // Colour n of the header starts at byte 16 + 3n, so colour 1 takes bytes 19 to 21.
  header[16 + 3] = 10, header[16 + 4] = 20, header[16 + 5] = 30;  // header colour 1
  // The trailer is a marker byte 0x0C and 256 colours of 3 bytes, 769 bytes in all, and must be
  // the last thing in the file.
  std::string trailer = "\x0C" + std::string(768, '\0');
  trailer[1 + 3 * 255] = '\x77';  // red of colour 255
  const std::string whole = header + literalRun({0}) + trailer;
  testing_support::ScratchDirectory dir;
  // Each call overwrites the same file and reads its header afresh, so changes to the header bytes
  // count as well.
  auto paletteOf = [&](const std::string& bytes, int type) {
    auto file = InputFile::open(dir.write("P.PCX", bytes));
    return readPcxPalette(*file, *readPcxHeader(*file), type);
  };
  const auto vga = paletteOf(whole, 8);
  ASSERT_TRUE(vga);
  EXPECT_EQ((*vga)[255], (Rgb{0x77, 0, 0}));
  // The same file, asked for a 16-colour type, gives the header colours and leaves the trailer
  // alone.
  const auto ega = paletteOf(whole, 7);
  ASSERT_TRUE(ega);
  EXPECT_EQ((*ega)[1], (Rgb{10, 20, 30}));
  EXPECT_FALSE(paletteOf(whole, 22));
  // With one byte gone the marker is no longer 769 bytes from the end: in the 897 bytes left that
  // place is byte 128, the image byte 0.
  EXPECT_FALSE(paletteOf(whole.substr(0, whole.size() - 1), 8)) << "palette cut short";
  EXPECT_FALSE(paletteOf(header + literalRun({0}), 8)) << "no palette at all";
  std::string noMarker = whole;
  noMarker[noMarker.size() - 769] = 0x0B;
  EXPECT_FALSE(paletteOf(noMarker, 8));
  std::string version3 = whole;
  // Byte 1 of the header is the version.
  version3[1] = 3;
  EXPECT_FALSE(paletteOf(version3, 7)) << "version 3 carries no palette";
  EXPECT_FALSE(paletteOf(headerBytes({.bits = 1, .xmax = 7, .ymax = 0, .bytesPerLine = 1}), 6))
      << "two header colours alike";
  std::string truecolour = headerBytes({.bits = 8, .planes = 3, .xmax = 0, .ymax = 0, .bytesPerLine = 1});
  // Byte 19 is the red of header colour 1. Setting it shows that the colours are ignored because
  // of the 3 planes of 8 bits, even when something is written there.
  truecolour[19] = 99;
  EXPECT_FALSE(paletteOf(truecolour, 7)) << "24-bit header colours mean nothing";
}

}  // namespace
}  // namespace platform::pictures

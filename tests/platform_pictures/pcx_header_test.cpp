/*
 * Checks that a PCX header is read from a file with each field at its place and in the right byte
 * order, and that short or foreign files are refused. Bytes built in memory go through a scratch
 * file, so opening and reading are covered as well as parsing.
 */
#include "platform/pictures/pcx_header.h"

#include <gtest/gtest.h>

#include "tests/support/pcx_bytes.h"
#include "tests/support/scratch_directory.h"

namespace platform::pictures {
namespace {

// Gives nullopt both when the file cannot be opened and when readPcxHeader refuses it.
std::optional<PcxHeader> headerOfFile(const std::string& bytes) {
  testing_support::ScratchDirectory dir;
  auto file = InputFile::open(dir.write("PIC.PCX", bytes));
  if (!file) return std::nullopt;
  return readPcxHeader(*file);
}

TEST(PcxHeader, ReadsEveryFieldLittleEndian) {
  // The larger values have two different bytes, so a swapped order shows: 0x1234 would come back
  // as 0x3412.
  std::string bytes = pcx_testing::headerBytes({.bits = 4, .planes = 1, .xmin = 2, .ymin = 3, .xmax = 0x1234,
                                                .ymax = 0x0255, .horizontalResolution = 640,
                                                .verticalResolution = 480, .bytesPerLine = 0x0917});
  bytes[16] = 1, bytes[17] = 2, bytes[18] = 3;     // colour 0
  // The last colour starts at 16 + 3 * 15 = 61. Its values lie above 0x7F, so a byte read as
  // signed would not compare equal.
  bytes[61] = '\xFA', bytes[62] = '\xFB', bytes[63] = '\xFC';  // colour 15
  bytes += "image data";
  const auto header = headerOfFile(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->manufacturer(), 0x0A);
  EXPECT_EQ(header->version(), 5);
  EXPECT_EQ(header->encoding(), 1);
  EXPECT_EQ(header->bitsPerPixel(), 4);
  EXPECT_EQ(header->xmin(), 2);
  EXPECT_EQ(header->ymin(), 3);
  EXPECT_EQ(header->xmax(), 0x1234);
  EXPECT_EQ(header->ymax(), 0x0255);
  EXPECT_EQ(header->horizontalResolution(), 640);
  EXPECT_EQ(header->verticalResolution(), 480);
  EXPECT_EQ(header->planes(), 1);
  EXPECT_EQ(header->bytesPerLine(), 0x0917);
  // Both edges belong to the window, hence the + 1.
  EXPECT_EQ(header->windowWidth(), 0x1234 - 2 + 1);
  EXPECT_EQ(header->headerPalette()[0], (Rgb{1, 2, 3}));
  EXPECT_EQ(header->headerPalette()[15], (Rgb{0xFA, 0xFB, 0xFC}));
}

TEST(PcxHeader, RefusesShortFilesAndOtherMakers) {
  const std::string good = pcx_testing::headerBytes({});
  EXPECT_TRUE(headerOfFile(good));
  EXPECT_FALSE(headerOfFile(""));
  // One byte less than the 128 of a whole header is already too short.
  EXPECT_FALSE(headerOfFile(good.substr(0, 127)));
  std::string other = good;
  other[0] = 0x0B;
  EXPECT_FALSE(headerOfFile(other));
}

TEST(PcxHeader, WindowBelowItsOriginHasNoSize) {
  // Such a header is still read successfully, with a width of 5 - 10 + 1 = -4, so whoever uses the
  // size must check it. The height of 65536 no longer fits the 16 bits of a field and has to be
  // worked out in a wider type.
  const auto header = headerOfFile(pcx_testing::headerBytes({.xmin = 10, .ymin = 0, .xmax = 5, .ymax = 65535}));
  ASSERT_TRUE(header);
  EXPECT_LE(header->windowWidth(), 0);
  EXPECT_EQ(header->windowHeight(), 65536);
}

}  // namespace
}  // namespace platform::pictures

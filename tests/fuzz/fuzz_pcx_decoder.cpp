// Any bytes as a PCX file: the header, the classification, the colours and the decode into the
// mode the file asks for never crash, never read outside the file, never grow a framebuffer past
// its mode, and end only in the decoder's own errors; a capture of any rectangle it names blinks
// back to what it was.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pictures/captured_image.h"
#include "platform/pictures/display_types.h"
#include "platform/pictures/pcx_decoder.h"
#include "tests/fuzz/canary.h"

using namespace platform::pictures;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The one file in memory that every input is written to: no file system is touched per run.
int scratchFile() {
  static const int fd = [] {
    const int made = ::memfd_create("fuzz_pcx", MFD_CLOEXEC);
    require(made >= 0);
    return made;
  }();
  return fd;
}

// The pixels of the rectangle, clipped to the framebuffer, row by row.
std::vector<std::uint8_t> pixelsOf(const Framebuffer& framebuffer, const PixelRect& spot) {
  std::vector<std::uint8_t> pixels;
  const int left = std::max(spot.left, 0);
  const int right = std::min(spot.right, framebuffer.width() - 1);
  if (left > right) return pixels;
  for (int y = std::max(spot.top, 0); y <= spot.bottom && y < framebuffer.height(); ++y) {
    const auto row = framebuffer.row(y);
    pixels.insert(pixels.end(), row.begin() + left, row.begin() + right + 1);
  }
  return pixels;
}

// A framebuffer of the type, fresh as framebufferFor gives it in its first rows, which are all
// that a decode of that many rows draws: a blink puts back what it changed, so the rows below
// stay as they were made. Each type's pixels are allocated once, and copying a whole 800 x 600
// one each run cost more than most decodes.
Framebuffer& freshFramebuffer(int type, int rows) {
  static std::vector<Framebuffer> working = [] {
    std::vector<Framebuffer> made;
    for (int t = 0; t < DisplayTypeCount; ++t) made.push_back(framebufferFor(t));
    return made;
  }();
  Framebuffer& framebuffer = working[static_cast<std::size_t>(type)];
  framebuffer.setPalette(defaultPalette(type));
  // One memset for the rows: a loop of bytes here would be counted and checked byte by byte.
  const int cleared = std::clamp(rows, 0, framebuffer.height());
  if (cleared > 0) std::memset(framebuffer.row(0).data(), 0, static_cast<std::size_t>(cleared) * framebuffer.width());
  return framebuffer;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
  const int fd = scratchFile();
  require(::ftruncate(fd, 0) == 0);
  require(::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeInput(data, size);
  auto file = platform::InputFile::open("/proc/self/fd/" + std::to_string(scratchFile()));
  require(file.has_value());
  const auto header = readPcxHeader(*file);
  require(header.has_value() == (size >= 128 && data[0] == 0x0A));
  if (!header) {
    require(decodePcx(*file, freshFramebuffer(8, 0)) == PcxError::NoHeader);
    return 0;
  }
  for (const SuperVgaChip chip : {SuperVgaChip::None, SuperVgaChip::Tseng, SuperVgaChip::Paradise, SuperVgaChip::VideoSeven}) {
    const int type = classifyPcx(*header, chip);
    require(type >= -1 && type < DisplayTypeCount);
  }
  // The type the file asks for, else one chosen by its bytes, so that every mode is tried.
  const int asked = classifyPcx(*header, SuperVgaChip::VideoSeven);
  const int type = asked >= 0 ? asked : header->bytes()[127] % DisplayTypeCount;
  Framebuffer& framebuffer = freshFramebuffer(type, header->windowHeight());
  const DisplayType& mode = *findDisplayType(type);
  if (const auto palette = readPcxPalette(*file, *header, type)) framebuffer.setPalette(*palette);
  const PcxError error = decodePcx(*file, *header, framebuffer);
  require(error == PcxError::None || error == PcxError::BadFormat || error == PcxError::ShortData);
  require(framebuffer.width() == mode.width && framebuffer.height() == mode.height);

  const PixelRect spot{header->xmin(), header->ymin(), header->xmin() + header->bytes()[124] % 64,
                       header->ymin() + header->bytes()[125] % 64};
  CapturedImage image;
  if (image.capture(framebuffer, spot)) {
    // Only the rectangle is kept aside: a copy of a whole 1024 x 768 mode each run costs more
    // than the decode.
    const std::vector<std::uint8_t> before = pixelsOf(framebuffer, spot);
    image.putXor(framebuffer, spot.left, spot.top);
    image.putXor(framebuffer, spot.left, spot.top);
    require(pixelsOf(framebuffer, spot) == before);
  }
  FUZZ_CANARY(error == PcxError::None && header->bitsPerPixel() == 2 && framebuffer.at(1, 1) == 3 &&
                  framebuffer.at(2, 1) == 0,
              "a whole 2-bit PCX whose pixels (1,1) and (2,1) decode to 3 and 0");
  return 0;
}

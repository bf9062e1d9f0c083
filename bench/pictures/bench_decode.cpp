// Decoding an 800 x 600 picture of 256 colours into its framebuffer (type 13), best of several
// runs, beside the file's size. The picture is made here, under the system's temporary directory,
// with short runs and single bytes mixed as drawn pictures have them.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "platform/pictures/display_types.h"
#include "platform/pictures/pcx_decoder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void putWord(std::string& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

std::string picture() {
  std::string bytes(128, '\0');
  bytes[0] = 0x0A, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8, bytes[65] = 1;
  putWord(bytes, 8, 799);
  putWord(bytes, 10, 599);
  putWord(bytes, 12, 800);
  putWord(bytes, 14, 600);
  putWord(bytes, 66, 800);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800;) {
      const int run = (x / 16 + y) % 5 == 0 ? 1 : 1 + (x * 7 + y) % 12;
      const int count = std::min(run, 800 - x);
      const auto value = static_cast<char>((x / 8 + y / 4) % 256);
      if (count > 1 || (value & 0xC0) == 0xC0) bytes += static_cast<char>(0xC0 | count);
      bytes += value;
      x += count;
    }
  }
  bytes += '\x0C';
  for (int i = 0; i < 256; ++i) bytes += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
  return bytes;
}

}  // namespace

int main() {
  // mkstemp makes a new file of its own, so no link laid in the temporary directory is followed.
  std::string path = (fs::temp_directory_path() / "bench_decode_XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return 1;
  const std::string bytes = picture();
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  auto file = platform::InputFile::open(path);
  fs::remove(path);  // the open file stays readable
  if (!written || !file) return 1;
  double best = 1e9;
  for (int run = 0; run < 20; ++run) {
    platform::pictures::Framebuffer framebuffer = platform::pictures::framebufferFor(13);
    const auto start = Clock::now();
    const auto header = platform::pictures::readPcxHeader(*file);
    const auto palette = header ? platform::pictures::readPcxPalette(*file, *header, 13) : std::nullopt;
    if (palette) framebuffer.setPalette(*palette);
    if (!header || !palette || platform::pictures::decodePcx(*file, *header, framebuffer) != platform::pictures::PcxError::None) {
      std::fprintf(stderr, "the benchmark picture does not decode\n");
      return 1;
    }
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::printf("pcx_file_bytes %lld (800 x 600, 256 colours)\n", static_cast<long long>(file->size()));
  std::printf("pcx_decode_seconds %.4f (goal: under 0.005)\n", best);
  return 0;
}

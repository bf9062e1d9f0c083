// Decoding an 800 x 600 picture of 256 colours into its framebuffer (type 13), and decoding it then
// turning it into terminal output in each form (cells, sixel, kitty), each the median of several
// runs, beside the file's size. The picture is made here, under the system's temporary directory,
// with short runs and single bytes mixed as drawn pictures have them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pictures/display_types.h"
#include "platform/pictures/pcx_decoder.h"
#include "platform/terminal/picture_output.h"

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

// Decodes the picture into a fresh framebuffer; false when it does not decode.
bool decode(platform::InputFile& file, platform::pictures::Framebuffer& framebuffer) {
  framebuffer = platform::pictures::framebufferFor(13);
  const auto header = platform::pictures::readPcxHeader(file);
  const auto palette = header ? platform::pictures::readPcxPalette(file, *header, 13) : std::nullopt;
  if (palette) framebuffer.setPalette(*palette);
  return header && palette && platform::pictures::decodePcx(file, *header, framebuffer) == platform::pictures::PcxError::None;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds, the median of the runs, of decoding and then (when a form is given) rendering the
// picture for an 80 x 25 terminal of 8 x 16 pixel cells; a negative figure when it fails.
template <class Render>
double decodeAndRender(platform::InputFile& file, int runs, Render render) {
  std::vector<double> took;
  for (int run = 0; run < runs; ++run) {
    platform::pictures::Framebuffer framebuffer;
    const auto start = Clock::now();
    if (!decode(file, framebuffer) || !render(framebuffer)) return -1;
    took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return median(took);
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
  constexpr int Runs = 21;
  const double decodeMs = decodeAndRender(*file, Runs, [](const auto&) { return true; });
  if (decodeMs < 0) {
    std::fprintf(stderr, "the benchmark picture does not decode\n");
    return 1;
  }
  std::printf("pcx_file_bytes %lld (800 x 600, 256 colours)\n", static_cast<long long>(file->size()));
  std::printf("pcx_decode_ms %.2f\n", decodeMs);
  const platform::TerminalGeometry terminal{80, 25, 8, 16};
  const struct {
    const char* name;
    platform::PictureForm form;
    platform::CellColours colours;
  } forms[] = {{"cells", platform::PictureForm::Cells, platform::CellColours::Indexed256},
               {"sixel", platform::PictureForm::Sixel, platform::CellColours::TrueColour},
               {"kitty", platform::PictureForm::Kitty, platform::CellColours::TrueColour}};
  for (const auto& f : forms) {
    const double ms = decodeAndRender(*file, Runs, [&](const platform::pictures::Framebuffer& framebuffer) {
      // A renderer a run, as each picture shown gets its own.
      platform::PictureRenderer renderer(f.form, f.colours, true);
      return !renderer.show(framebuffer, terminal).empty() || !renderer.changedCells().empty();
    });
    std::printf("decode_and_%s_ms %.2f\n", f.name, ms);
  }
  return 0;
}

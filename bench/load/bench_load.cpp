// Loading and searching a large document, with the peak memory after the load; the search runs on
// every processor the process may use.
//   bench_load generate FILE SIZE        writes a test document (short and long lines, tabs, CR LF)
//                                        of SIZE megabytes, or kilobytes with a k after it (113k)
//   bench_load load FILE                 builds its display lines; prints seconds, GB/s, peak RSS
//   bench_load search FILE PATTERN       loads, then times a search that ignores letter case
// Each run is its own process, so the peak memory is that of one load.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "viewer/core/open_document.h"
#include "viewer/core/text_search.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// "200" is 200 MB, "113k" 113 KB (of 1024 bytes); 0 for anything else.
long sizeInBytes(const std::string& size) {
  char* end = nullptr;
  const long number = std::strtol(size.c_str(), &end, 10);
  if (number <= 0 || end == size.c_str()) return 0;
  const std::string unit = end;
  return unit.empty() ? number * 1024 * 1024 : unit == "k" ? number * 1024 : 0;
}

int generate(const char* path, long target) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(20261220);
  const std::string words[] = {"the", "reader", "shows", "a", "page", "of", "linked", "text",
                               "<CHAPTER2.TXT>", "and", "moves", "between", "links", "quickly"};
  long written = 0;
  std::string line;
  while (written < target) {
    line.clear();
    const int kind = static_cast<int>(random() % 10);
    // Mostly prose lines of 40 to 75 columns; some short ones, some long paragraphs that wrap,
    // some with tabs, and the odd empty line.
    const int length = kind < 6 ? 40 + static_cast<int>(random() % 36)
                       : kind < 8 ? static_cast<int>(random() % 12)
                                  : 100 + static_cast<int>(random() % 300);
    if (kind == 9) line += "\tcolumn\tof\tvalues\t";
    while (static_cast<int>(line.size()) < length) {
      line += words[random() % std::size(words)];
      line += ' ';
    }
    line += "\r\n";
    out << line;
    written += static_cast<long>(line.size());
  }
  out << "the very last line holds the NeEdLe\r\n";
  return out ? 0 : 1;
}

int load(const char* path, const char* pattern) {
  viewer::Document document;
  const auto start = Clock::now();
  // The bench never moves from where it started, so its own directory serves for a relative path.
  const auto here = platform::DirectoryHandle::open(".");
  if (!here) return 1;
  const viewer::MessageId id = viewer::openDocument(document, *here, path, viewer::DocKind::Text);
  const double seconds = secondsSince(start);
  if (id != viewer::Ok) {
    std::fprintf(stderr, "%s: %s\n", path, viewer::messageText(id).c_str());
    return 1;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const double bytes = static_cast<double>(in.tellg());
  std::printf("load_seconds %.4f\nload_gb_per_second %.3f\nlines %d\npeak_rss_bytes %ld\nfile_bytes %.0f\n",
              seconds, bytes / seconds / 1e9, document.lines.count(), peakResidentKilobytes() * 1024,
              bytes);
  if (pattern) {
    const auto searchStart = Clock::now();
    const viewer::LineSpan match = viewer::findTextForward(document, 0, pattern, 0);
    std::printf("search_seconds %.4f\nsearch_found_line %d\n", secondsSince(searchStart), match.line);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "generate" && argc == 4 && sizeInBytes(argv[3]) > 0) return generate(argv[2], sizeInBytes(argv[3]));
  if (command == "load" && argc == 3) return load(argv[2], nullptr);
  if (command == "search" && argc == 4) return load(argv[2], argv[3]);
  std::fprintf(stderr, "usage: bench_load generate FILE SIZE | load FILE | search FILE PATTERN\n");
  return 2;
}

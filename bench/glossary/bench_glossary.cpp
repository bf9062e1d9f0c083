// The glossary at its largest: builds the index of a 65,535-entry GLOSSARY.TXT with the author's
// tool, then looks words up at random with a warm file cache, and prints what it measured:
//   bench_glossary [SECONDS]   (time given to each lookup measure, default 1)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tools/glossary_builder.h"
#include "viewer/glossary/entry_document.h"
#include "viewer/glossary/glossary_index.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace viewer::glossary;

constexpr int Entries = 65535;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Headwords of five to twelve letters with a short definition under each.
std::vector<std::string> writeText(const std::string& path, std::mt19937& random) {
  std::vector<std::string> keys;
  std::string text;
  std::uniform_int_distribution<int> length(5, 12), letter(0, 25);
  for (int i = 0; i < Entries; ++i) {
    std::string word;
    for (int n = length(random); n > 0; --n) word += static_cast<char>('a' + letter(random));
    word += std::to_string(i);  // unique
    text += word + "  the word number " + std::to_string(i) + "\r\n  used in a sentence or two\r\n\r\n";
    for (char& c : word) c = static_cast<char>(c >= 'a' ? c - 32 : c);
    keys.push_back(word);
  }
  std::ofstream(path, std::ios::binary) << text;
  return keys;
}

// Runs one step for about the given time; returns steps a second.
template <class Step>
double rate(double seconds, Step step) {
  long steps = 0;
  const Clock::time_point start = Clock::now();
  while (secondsSince(start) < seconds) {
    for (int i = 0; i < 1000; ++i) step();
    steps += 1000;
  }
  return static_cast<double>(steps) / secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  std::string scratch = (fs::temp_directory_path() / "bench-glossary-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) return 1;
  const std::string textPath = scratch + "/GLOSSARY.TXT";
  const std::string indexPath = scratch + "/GLOSSARY.IDX";

  std::mt19937 random(2024);
  const std::vector<std::string> keys = writeText(textPath, random);
  std::printf("entries %d\ntext_bytes %ju\n", Entries, static_cast<std::uintmax_t>(fs::file_size(textPath)));

  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const Clock::time_point start = Clock::now();
    const tools::BuildResult result = tools::buildGlossaryIndex(textPath, indexPath, 0);
    const double took = secondsSince(start);
    if (!result.written) {
      std::fprintf(stderr, "the build failed: %s\n", result.errors.empty() ? "" : result.errors[0].c_str());
      return 1;
    }
    if (took < best) best = took;
  }
  std::printf("build_seconds %.4f (goal: under 1)\nindex_bytes %ju\n", best,
              static_cast<std::uintmax_t>(fs::file_size(indexPath)));

  std::string problem;
  const auto directory = platform::DirectoryHandle::open(scratch);
  if (!directory) return 1;
  auto index = GlossaryIndex::read(openHostFile(*directory, "GLOSSARY.IDX"),
                                   openHostFile(*directory, "GLOSSARY.TXT"), problem);
  if (!index) {
    std::fprintf(stderr, "the index does not load: %s\n", problem.c_str());
    return 1;
  }
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::vector<std::string> words;
  for (int i = 0; i < 4096; ++i) {
    std::string word = keys[pick(random)];
    if (i % 4 == 0) word += "S";  // a word with no key of its own: the nearest key before it
    words.push_back(word);
  }

  std::size_t next = 0;
  const double lookups = rate(seconds, [&] {
    std::string word = words[next++ % words.size()];
    FoundKey found;
    if (index->findKey(word, found) != viewer::Ok) std::abort();
  });
  std::printf("lookups_per_second %.0f (goal: 100000 or more)\n", lookups);

  // The peer: the same words looked up by a binary search of the sorted keys held in memory, each
  // word copied and upper-cased as the index lookup gets it, the nearest key before taken.
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  std::size_t checksum = 0;
  const double inMemory = rate(seconds, [&] {
    std::string word = words[next++ % words.size()];
    for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    auto at = std::upper_bound(sorted.begin(), sorted.end(), word);
    if (at != sorted.begin()) --at;
    checksum += at->size();
  });
  if (checksum == 0) std::abort();
  std::printf("memory_binary_search_per_second %.0f\n", inMemory);

  const double documents = rate(seconds, [&] {
    std::string word = words[next++ % words.size()];
    viewer::LineStore lines;
    if (buildEntryDocument(*index, word, lines) != viewer::Ok) std::abort();
  });
  std::printf("entry_documents_per_second %.0f\n", documents);

  fs::remove_all(scratch);
  return 0;
}

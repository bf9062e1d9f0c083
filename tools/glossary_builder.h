// Building GLOSSARY.IDX from a GLOSSARY.TXT: the entries' keys sorted by unsigned bytes, laid out
// in pages, and written so that the index on disk is always either the old one or the whole new
// one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/file_fault.h"
#include "tools/glossary_source.h"

namespace tools {

// Records in one page when none is asked for: a lookup reads one page, so small pages keep it
// quick, and 65,535 records still need only 1,024 of them.
inline constexpr int DefaultPageSize = 64;

// Sorts by key, bytes compared as unsigned; entries with the same key keep their order.
void sortEntries(std::vector<SourceEntry>& entries);

// The page size for count records: requested (0 for the default) when the reader can hold the
// pages it makes, else false with the reason in error.
bool choosePageSize(std::size_t count, int requested, int& pageSize, std::string& error);

// The bytes of the index for sorted entries (at most 65,535) in pages of pageSize records.
std::string layoutIndex(const std::vector<SourceEntry>& sorted, int pageSize);

struct BuildResult {
  bool written = false;
  // What stopped the build (nothing was written then), and what the author should look at.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::size_t keys = 0;
  int pageSize = 0;
  int pageCount = 0;
};

// What a test may do to a build: fail a step of the write, or change the text after it has been
// read and before it is looked at again.
struct BuildSeams {
  platform::FileFault fault{};
  std::function<void()> afterRead{};
};

// Reads textPath and writes its index to indexPath.
BuildResult buildGlossaryIndex(const std::string& textPath, const std::string& indexPath,
                               int requestedPageSize, const BuildSeams& seams = {});

// Where the index goes when no name is given: GLOSSARY.IDX beside the text.
std::string defaultIndexPath(const std::string& textPath);

}  // namespace tools

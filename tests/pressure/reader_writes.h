// The reader's writes as cases: the documents and keys that make it write each user file, and
// what it must show when that write fails.
#pragma once

#include <string>
#include <vector>

namespace pressure {

struct ReaderWrite {
  std::string file{};  // the file written, in the start directory
  std::string oldBytes{};
  std::string config{};  // CONFIG.ND before the run, "" for none
  std::string start{};   // START.TXT, lines ended by CR LF
  std::string keys{};
  bool leave = false;  // the write happens at start-up or exit: the whole program is run
  bool appends = false;
  // The messages of a failed write and of a file that cannot be opened; "" where a failure is
  // not shown.
  std::string writeError{};
  std::string openError{};
};

// A page of bytes, so that on a full disk not one more byte fits after it.
std::string pageOfRecords();

std::vector<ReaderWrite> readerWrites();

// "" when file is what a failed write may leave, else what is wrong: the old bytes, the new
// ones, or for appended records the old ones and some of the new records whole; a message
// whenever the new bytes are not all there.
std::string judgeOutcome(const ReaderWrite& write, const std::string& newBytes, const std::string& file,
                         const std::vector<std::string>& messages);

}  // namespace pressure

// The results file: started afresh by each run and then extended piece by piece, each piece one
// open-write-close, so that what was written before an interruption stays. A file that can be
// neither opened nor created receives nothing, and the quiz goes on.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/system/file_fault.h"

namespace examiner {

class ResultsFile {
 public:
  // name as given on the command line; an existing file is found without regard to letter case.
  // An empty name stands for no file at all.
  // fault lets a test make a step of appending fail.
  explicit ResultsFile(std::string_view name, platform::FileFault fault = {});

  // Clears the results left by an earlier run, if any; nothing but a regular file is touched.
  void startAfresh();
  // Appends the pieces, each with the escapes of the results file carried out.
  void append(std::initializer_list<std::string_view> pieces);

 private:
  std::string path_;
  platform::FileFault fault_;
};

}  // namespace examiner

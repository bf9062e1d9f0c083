#include "examiner/results_file.h"

#include <utility>

#include "examiner/quiz_printer.h"
#include "platform/system/host_path.h"
#include "platform/system/output_file.h"

namespace examiner {

ResultsFile::ResultsFile(std::string_view name, platform::FileFault fault)
    : path_(platform::resolvePath(name)), fault_(std::move(fault)) {}

void ResultsFile::startAfresh() {
  if (path_.empty()) return;
  // Emptied where it stands, so that the old results go even from a directory we may not write.
  // A file we may not write is removed instead, when its directory lets us.
  if (!platform::emptyFile(path_)) platform::removeFile(path_);
}

void ResultsFile::append(std::initializer_list<std::string_view> pieces) {
  if (path_.empty()) return;
  std::string bytes;
  for (std::string_view piece : pieces) bytes += fileText(piece);
  platform::appendToFile(path_, bytes, fault_);
}

}  // namespace examiner

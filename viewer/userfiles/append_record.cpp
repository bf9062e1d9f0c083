/*
 * Runs open, write and close in turn, and the first step that fails decides the result.
 */
#include "viewer/userfiles/append_record.h"

namespace viewer {

AppendResult appendRecord(const std::string& path, std::string_view record, const platform::FileFault& fault,
                          platform::RecordFile::Start start) {
  auto file = platform::RecordFile::open(path, platform::RecordFile::Mode::Append, fault, start);
  if (!file) return AppendResult::NotOpened;
  if (!file->write(record)) return AppendResult::NotWritten;
  // A failed close counts as NotWritten too.
  return file->close() ? AppendResult::Written : AppendResult::NotWritten;
}

}  // namespace viewer

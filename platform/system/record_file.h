// A user file that takes records at its end, the DOS way: when the file ends in a Ctrl-Z, the first
// record overwrites it. A record starts a line of its own unless asked to run on: when the file
// ends inside a line, a line end goes before the record, in the same write. Every record is appended in one write, so that two readers keeping records
// in the same file never overwrite or cut each other's. A record that cannot be written whole is
// taken back, so a full disk leaves no half record behind, but only while nothing has been
// appended after it: what another writer put there stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/file_fault.h"
#include "platform/system/writable_file.h"

namespace platform {

class RecordFile {
 public:
  enum class Mode {
    Append,     // the file is created when missing and kept otherwise
    Overwrite,  // the file is created or emptied
    Extend,     // as Append, but a Ctrl-Z at the end is kept as any other byte
  };
  enum class Start {
    OwnLine,  // a line end goes first when the file ends inside a line
    RunOn,    // the record follows whatever the file ends in
  };

  // The file opened for records (close-on-exec); nullopt when it can be neither opened nor made,
  // or is not a regular file (see WritableFile).
  static std::optional<RecordFile> open(const std::string& path, Mode mode, FileFault fault = {},
                                        Start start = Start::OwnLine);

  // Writes one record after whatever the file holds now; false when it could not, and then the
  // file holds what it held before this record.
  bool write(std::string_view record);
  // Syncs the records to disk and closes the file. False when that failed; the records written
  // since the file was opened are then taken back, unless another writer has appended since.
  bool close();

 private:
  // The Ctrl-Z that ended the file when it was opened, and what has become of it.
  enum class EndMark {
    None,     // there is none, or it has been replaced by a record
    Pending,  // still at the end; the next record replaces it
    Cut,      // cut off for the record being written
  };

  RecordFile(WritableFile file, std::int64_t endMarkSize, FileFault fault, Start start);
  void cutEndMark();
  void putBackEndMark();
  void takeBack(std::int64_t start, std::int64_t end);
  void noteOwnRecord(std::int64_t start, std::int64_t end);

  WritableFile file_;
  FileFault fault_;
  Start start_;
  EndMark endMark_ = EndMark::None;
  // The file's length, its Ctrl-Z included, when it was opened with one at its end.
  std::int64_t endMarkSize_ = -1;
  bool firstRecordReplacedMark_ = false;
  // Where the records written since opening lie, while they follow one another with nothing of
  // another writer in between: a failed close can take them back only then.
  std::int64_t ownStart_ = -1;
  std::int64_t ownEnd_ = -1;
  bool ownContiguous_ = true;
};

}  // namespace platform

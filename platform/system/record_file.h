// A user file that takes records at its end, the DOS way: when the file ends in a Ctrl-Z, the first
// record overwrites it. Each record goes to disk whole or not at all: when writing it fails, the
// file is put back to what it held before it, so a full disk never leaves half a record behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/file_fault.h"

namespace platform {

class RecordFile {
 public:
  enum class Mode {
    Append,     // the file is created when missing and kept otherwise
    Overwrite,  // the file is created or emptied
  };

  // The file opened for records (close-on-exec); nullopt when it can be neither opened nor made.
  static std::optional<RecordFile> open(const std::string& path, Mode mode, FileFault fault = {});

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Writes one record after the ones before; false when it could not, and then the file holds
  // what it held before this record.
  bool write(std::string_view record);
  // Syncs the records to disk and closes the file. False when that failed; every record written
  // since the file was opened is then taken back.
  bool close();

 private:
  // Where the next record goes, the file's length, and whether the byte at position is the
  // Ctrl-Z that the next record overwrites.
  struct State {
    std::int64_t position = 0;
    std::int64_t size = 0;
    bool endMark = false;
  };

  RecordFile(int fd, State state, FileFault fault)
      : fd_(fd), state_(state), opened_(state), fault_(std::move(fault)) {}
  void restore(const State& state);
  void release();

  int fd_ = -1;
  State state_;
  State opened_;
  FileFault fault_;
};

}  // namespace platform

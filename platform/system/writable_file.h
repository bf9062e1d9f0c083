// Opening a file that is about to be written. The names lie in other people's directories:
// whatever stands at a name, only a regular file of its own is ever written. A symbolic link is
// never followed, so a link put where our file should be cannot make us write the file it points
// to; a named pipe or a device is refused before anything is changed, and it can neither hang the
// open nor become our controlling terminal; a file with a second hard link is refused too, as
// writing it would change the file under its other name as well.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system/unique_fd.h"

namespace platform {

struct WriteOpening {
  bool append = false;     // every write goes to the end, wherever another writer has put it
  bool empty = false;      // emptied once it is known to be a regular file we may write
  bool mayCreate = true;   // made when missing
  bool alsoRead = false;   // the file is read as well as written
};

class WritableFile {
 public:
  // The file at path opened as asked, close-on-exec; nullopt (errno telling why) when it cannot
  // be opened or made, or is anything but a regular file with one name.
  // A file made here gets the permissions 0666 less the umask, as any new file does.
  static std::optional<WritableFile> open(const std::string& path, WriteOpening how);

  int descriptor() const { return fd_.get(); }
  // The file's length now, or -1 when it cannot be learnt.
  std::int64_t size() const;
  // Closes the file; false when the close reported an error (a lost server, a full disk).
  bool close();

 private:
  explicit WritableFile(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

}  // namespace platform

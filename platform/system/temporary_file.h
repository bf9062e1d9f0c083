// The temporary file that a replace writes beside its target before renaming it over it. Its name
// is the target's followed by ".pagewalk-" and six random letters or digits, so that one left
// behind by a kill at the wrong moment can be told from the user's own files and cleared away.
#pragma once

#include <string>

#include "platform/system/unique_fd.h"

namespace platform {

class TemporaryFile {
 public:
  // Made new (never an existing name), close-on-exec, readable and writable by us only.
  explicit TemporaryFile(const std::string& target);
  // Removed again unless kept.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool opened() const { return fd_.valid(); }
  int descriptor() const { return fd_.get(); }
  const std::string& name() const { return name_; }
  // False when the close reported an error.
  bool closeFile() { return fd_.close(); }
  // The file has been renamed over its target and is no longer ours to remove.
  void keep() { kept_ = true; }

 private:
  std::string name_;
  UniqueFd fd_;
  bool created_ = false;
  bool kept_ = false;
};

// Whether name (without a directory) is one of our temporary files for the target named target.
bool isTemporaryName(const std::string& name, const std::string& target);

// Removes the temporary files of target that an earlier run left: names of our pattern for it,
// regular files (never a link), owned by us and unchanged for more than a minute. A younger one
// may belong to a run that is writing it now.
void removeStaleTemporaries(const std::string& target);

}  // namespace platform

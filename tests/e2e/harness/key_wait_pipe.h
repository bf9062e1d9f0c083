// The pipe on which the programs in a pane tell that they start to wait for a key: a FIFO in a
// scratch directory, read without blocking. The programs write their name and a newline to the
// descriptor named by PAGEWALK_KEY_WAIT_FD (platform/terminal/key_wait_announcement.h).
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace e2e {

class KeyWaitPipe {
 public:
  // Makes the FIFO and opens its reading end, so that a program opening it to write never blocks.
  KeyWaitPipe();
  ~KeyWaitPipe();
  KeyWaitPipe(const KeyWaitPipe&) = delete;
  KeyWaitPipe& operator=(const KeyWaitPipe&) = delete;

  const std::string& path() const { return path_; }
  // Takes what has arrived; every announcement since the pipe was made, oldest first, each the
  // name of the program that made it.
  const std::vector<std::string>& announcements();

 private:
  testing_support::ScratchDirectory directory_;
  std::string path_;
  int reader_ = -1;
  std::string partialLine_;
  std::vector<std::string> announcements_;
};

}  // namespace e2e

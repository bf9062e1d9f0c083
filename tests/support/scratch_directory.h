// A fresh directory under the system's temporary directory for one test, removed with everything
// in it at the end. It leaves the working directory alone, so tests can use it side by side.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory's canonical path, so that it compares equal to what getcwd reports inside it.
  const std::string& path() const { return path_; }
  // The full path of a name under the directory.
  std::string file(std::string_view name) const;
  // Writes bytes to a file under the directory (parents made as needed); returns its full path.
  std::string write(std::string_view name, std::string_view bytes) const;
  // The file's bytes, empty when it cannot be read.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  // Makes the directory name (parents as needed) and returns its full path.
  std::string makeDirectory(std::string_view name) const;

 private:
  std::string path_;
};

// Writes a /bin/sh script with body at path, executable unless told otherwise.
void writeShellScript(const std::string& path, std::string_view body, bool executable = true);

}  // namespace testing_support

// A scratch directory for one test, removed with everything in it at the end. Unlike a working
// directory it can be used by tests that run side by side.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  // The full path of a name under the directory.
  std::string file(std::string_view name) const;
  // Writes bytes to a file (parent directories made as needed); returns its full path.
  std::string write(std::string_view name, std::string_view bytes) const;
  // The file's bytes, empty when it does not exist.
  std::string read(std::string_view name) const;

 private:
  std::string path_;
};

// Text with every "\n" written as CR LF, as a DOS author's files are.
std::string dosText(std::string_view text);

}  // namespace e2e

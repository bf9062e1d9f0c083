// A scratch directory for one test, removed after. The test binary's working directory is never
// changed: code under test is given the directory.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  // Writes bytes to a file under the directory (parents made as needed); returns its full path.
  std::string write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::string makeDirectory(const std::string& name) const;

 private:
  std::string path_;
};

// Text with every "\n" written as CR LF, as a DOS author's files are.
std::string dosText(std::string_view text);

}  // namespace testing_support

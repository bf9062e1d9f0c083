// Real temporary directories holding small shell scripts that stand in for programs.
#pragma once

#include <string>

namespace examgo_test {

class ScriptDir {
 public:
  ScriptDir();
  ~ScriptDir();
  ScriptDir(const ScriptDir&) = delete;
  ScriptDir& operator=(const ScriptDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Creates directory name inside this one and returns its path.
  std::string subdirectory(const std::string& name) const;
  // Writes a /bin/sh script with body at path, executable unless told otherwise.
  static void writeScript(const std::string& path, const std::string& body, bool executable = true);

 private:
  std::string path_;
};

// The whole file, or "" when it is not there.
std::string readText(const std::string& path);

}  // namespace examgo_test

/*
 * Creates a uniquely named directory under the system's temporary path, fills it with
 * subdirectories and shell scripts on request, and deletes the whole tree on destruction.
 */
#include "tests/examgo/script_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace examgo_test {

namespace fs = std::filesystem;

ScriptDir::ScriptDir() {
  std::string pattern = (fs::temp_directory_path() / "examgo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScriptDir::~ScriptDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScriptDir::subdirectory(const std::string& name) const {
  const std::string path = file(name);
  fs::create_directories(path);
  return path;
}

void ScriptDir::writeScript(const std::string& path, const std::string& body, bool executable) {
  {
    // The inner block closes the stream, so the script is fully written before its permissions
    // change and anyone runs it.
    std::ofstream out(path, std::ios::trunc);
    out << "#!/bin/sh\n" << body << "\n";
  }
  fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace examgo_test

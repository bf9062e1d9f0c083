/*
 * Keeps the absolute path of a uniquely named directory in path_, and the file helpers resolve
 * their names against it until the destructor removes the tree.
 */
#include "tests/support/temp_directory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TempDirectory::TempDirectory() {
  std::string pattern = (fs::temp_directory_path() / "pagewalk-test-XXXXXX").string();
  // mkdtemp fills in the X's inside pattern itself, and canonical below needs the directory to
  // exist already.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
  path_ = fs::canonical(pattern).string();
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // A test may have taken the owner's rights away, which would stop the removal. Errors go to
  // ignored because a destructor must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TempDirectory::write(const std::string& name, std::string_view bytes) const {
  const fs::path file = fs::path(path_) / name;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

std::string TempDirectory::read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempDirectory::exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

std::string TempDirectory::makeDirectory(const std::string& name) const {
  const fs::path directory = fs::path(path_) / name;
  fs::create_directories(directory);
  return directory.string();
}

std::string dosText(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Each LF gets a CR, even one that already has it: "a\r\n" becomes "a\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace testing_support

/*
 * Gives a test a directory of its own under the system's temporary one and removes it with
 * everything in it at the end. Names passed in are taken relative to that directory. Making or
 * writing something that fails throws, while reading, asking and cleaning up do not report errors.
 */
#include "tests/support/scratch_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (fs::temp_directory_path() / "pagewalk-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  // Symbolic links are resolved, so tests can compare this path with one the system reports.
  path_ = fs::canonical(pattern).string();
}

// A test may have taken the permissions away to make something fail; they come back first so
// that everything can be removed.
ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::file(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string ScratchDirectory::write(std::string_view name, std::string_view bytes) const {
  const fs::path target = file(name);
  // Lets a name such as "L001/START.TXT" be written without making L001 first.
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + target.string());
  return target.string();
}

std::string ScratchDirectory::read(std::string_view name) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::exists(std::string_view name) const {
  std::error_code ignored;
  return fs::exists(file(name), ignored);
}

std::string ScratchDirectory::makeDirectory(std::string_view name) const {
  const std::string directory = file(name);
  fs::create_directories(directory);
  return directory;
}

void writeShellScript(const std::string& path, std::string_view body, bool executable) {
  {
    std::ofstream out(path, std::ios::trunc);
    out << "#!/bin/sh\n" << body << "\n";
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  // The block above has closed the file by now; Linux refuses to run one still open for writing.
  fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace testing_support

/*
 * Gives a test a directory that lives as long as its object, with files reached by relative name,
 * and turns LF text into DOS text.
 */
#include "tests/e2e/harness/scratch_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace e2e {

ScratchDirectory::ScratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/e2e-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // With an error_code a failed removal does not throw out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string ScratchDirectory::write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path target = file(name);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + target.string());
  return target.string();
}

std::string ScratchDirectory::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  // A file that cannot be opened reads as "", so callers can poll before it exists.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string dosText(std::string_view text) {
  std::string out;
  for (char c : text) {
    // "a\n" becomes "a\r\n"; an existing "\r\n" would become "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace e2e

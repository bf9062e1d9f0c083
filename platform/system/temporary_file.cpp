/*
 * Creates a uniquely named file beside a target, unlinks it on destruction unless it was kept, and
 * clears old ones out of the target's directory. Creation and clearing share the marker and the
 * random length, so changing either leaves files of the former pattern unrecognised. After
 * renaming the file, a caller must call keep() before the object goes.
 */
#include "platform/system/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view Marker = ".pagewalk-";
constexpr std::size_t RandomLength = 6;
constexpr std::time_t StaleAfterSeconds = 60;

struct SplitPath {
  std::string directory;
  std::string name;
};

SplitPath splitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool isStale(int directory, const char* name, std::time_t now) {
  struct stat info {};
  if (::fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime > StaleAfterSeconds;
}

}  // namespace

// mkostemp overwrites the X's inside name_, so name_ must stay declared before fd_, and fd_ before
// created_, which still records the creation once the descriptor is closed.
TemporaryFile::TemporaryFile(const std::string& target)
    : name_(target + std::string(Marker) + std::string(RandomLength, 'X')),
      fd_(::mkostemp(name_.data(), O_CLOEXEC)),
      created_(fd_.valid()) {}

TemporaryFile::~TemporaryFile() {
  closeFile();
  if (created_ && !kept_) ::unlink(name_.c_str());
}

bool isTemporaryName(const std::string& name, const std::string& target) {
  // For the target notes the prefix is 5 + 10 = 15, so only names of 21 characters pass, such as
  // notes.pagewalk-a1B2c3.
  const std::size_t prefix = target.size() + Marker.size();
  if (name.size() != prefix + RandomLength || name.compare(0, target.size(), target) != 0 ||
      name.compare(target.size(), Marker.size(), Marker) != 0) {
    return false;
  }
  // mkostemp's letters and digits, tested without the locale.
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

void removeStaleTemporaries(const std::string& target) {
  const SplitPath parts = splitPath(target);
  UniqueFd opened(::open(parts.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) return;
  // The number stays usable after the release below, until closedir; if fdopendir fails, opened
  // still owns it and closes it.
  const int directory = opened.get();
  DIR* listing = ::fdopendir(directory);
  if (listing == nullptr) return;
  opened.release();  // the listing owns it now, and closedir closes it
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    if (isTemporaryName(entry->d_name, parts.name) && isStale(directory, entry->d_name, now)) {
      ::unlinkat(directory, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

}  // namespace platform

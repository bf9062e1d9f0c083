/*
 * Works out which glossary is in force as the walk enters directories, and tests glossary words
 * against it. Entering a directory loads and checks its glossary the first time and answers from a
 * map afterwards. The result is a small number that the caller carries along and hands back with
 * each word, so one directory may be visited with different glossaries held.
 */
#include "tools/check/glossary_check.h"

#include <array>

#include "platform/system/ascii_case.h"
#include "platform/system/file_stamp.h"
#include "platform/system/input_file.h"
#include "tools/glossary_source.h"
#include "viewer/glossary/entry_document.h"
#include "viewer/glossary/index_format.h"

namespace tools::check {
namespace {

namespace glossary = viewer::glossary;

// Equal stamps do not count as older, so an index written in the same instant as its text passes.
bool olderThan(const platform::FileStamp& a, const platform::FileStamp& b) {
  return a.modifiedSeconds < b.modifiedSeconds ||
         (a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds < b.modifiedNanoseconds);
}

}  // namespace

// The map stores what the directory itself has, not what was held on arrival. If B has no
// glossary, entering it with 0 returns 0, and entering it later with NoGlossary returns
// NoGlossary.
HeldGlossary GlossaryChecks::enter(const platform::DirectoryHandle& directory, HeldGlossary held) {
  const auto known = byDirectory_.find(directory.path());
  if (known != byDirectory_.end()) return known->second == NoGlossary ? held : known->second;
  std::optional<glossary::GlossaryIndex> index = load(directory);
  HeldGlossary own = NoGlossary;
  if (index) {
    // The size before the push is the position of the new entry. Entries are only appended, so
    // numbers handed out earlier stay valid even when the vector moves its contents.
    own = static_cast<HeldGlossary>(loaded_.size());
    loaded_.push_back(std::move(*index));
  }
  byDirectory_[directory.path()] = own;
  return own == NoGlossary ? held : own;
}

std::optional<glossary::GlossaryIndex> GlossaryChecks::load(const platform::DirectoryHandle& directory) {
  const std::string indexPath = paths_.hostPath(directory, glossary::IndexName);
  const std::string textPath = paths_.hostPath(directory, glossary::TextName);
  const std::optional<platform::FileStamp> indexStamp = platform::stampOf(indexPath);
  const std::optional<platform::FileStamp> textStamp = platform::stampOf(textPath);
  if (!indexStamp && !textStamp) return std::nullopt;
  if (!indexStamp) {
    findings_.error({paths_.shown(textPath)}, "GLOSSARY.IDX is missing beside it: the reader has no glossary here");
    checkText(textPath);
    return std::nullopt;
  }
  if (!textStamp) {
    findings_.error({paths_.shown(indexPath)}, "GLOSSARY.TXT is missing beside it: the reader has no glossary here");
    return std::nullopt;
  }
  // Runs before the index is opened, so faults in the text are reported even when the index is
  // then refused.
  checkText(textPath);
  std::unique_ptr<glossary::GlossaryFile> index = glossary::openHostFile(directory, glossary::IndexName);
  std::unique_ptr<glossary::GlossaryFile> text = glossary::openHostFile(directory, glossary::TextName);
  if (!index || !text) {
    findings_.error({paths_.shown(index ? textPath : indexPath)}, "cannot be read: the reader has no glossary here");
    return std::nullopt;
  }
  std::string problem;
  std::optional<glossary::GlossaryIndex> loaded = glossary::GlossaryIndex::read(std::move(index), std::move(text), problem);
  if (!loaded) {
    findings_.error({paths_.shown(indexPath)}, "the reader refuses it: " + problem);
    return std::nullopt;
  }
  // A stale index is reported but still returned, so words are looked up in it.
  if (olderThan(*indexStamp, *textStamp)) {
    findings_.error({paths_.shown(indexPath)}, "older than GLOSSARY.TXT: build it again with glossary-index");
  }
  return loaded;
}

void GlossaryChecks::checkText(const std::string& textPath) {
  std::optional<platform::InputFile> file = platform::InputFile::open(textPath);
  if (!file) return;
  GlossarySource source;
  std::array<char, 1 << 16> buffer{};
  for (std::ptrdiff_t n; (n = file->read(buffer)) > 0;) source.feed({buffer.data(), static_cast<std::size_t>(n)});
  source.finish();
  for (const SourceNote& problem : source.problems()) {
    findings_.error({paths_.shown(textPath), static_cast<int>(problem.line), 1}, "no index can be built: " + problem.text);
  }
}

void GlossaryChecks::checkWord(HeldGlossary held, const std::string& word, const Site& site) {
  if (held == NoGlossary) {
    findings_.error(site, "glossary word '" + word + "': " + viewer::messageText(viewer::IndexNotAvailable));
    return;
  }
  glossary::GlossaryIndex& index = loaded_[static_cast<std::size_t>(held)];
  // A copy, because findKey puts the key it settled on in its place, which may differ from the
  // word asked for.
  std::string key = word;
  glossary::FoundKey found;
  if (const viewer::MessageId id = index.findKey(key, found); id != viewer::Ok) {
    findings_.error(site, "glossary word '" + word + "': " + viewer::messageText(id));
    return;
  }
  // The comparison ignores the ASCII case of the word: "disk" accepts the key DISK, while landing
  // on DISKETTE is reported.
  std::string wanted = word;
  platform::makeAsciiUpper(wanted);
  if (key != wanted) {
    findings_.error(site, "glossary word '" + word + "' finds no key: the reader shows the entry of " + key);
    return;
  }
  viewer::LineStore lines;
  // The built lines are thrown away; building them shows whether the entry can be produced at all.
  if (const viewer::MessageId id = glossary::buildEntryDocument(index, key, lines); id != viewer::Ok) {
    findings_.error(site, "glossary word '" + word + "': " + viewer::messageText(id));
  }
}

}  // namespace tools::check
